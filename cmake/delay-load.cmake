# Delay-load import libraries: a DLL named here is loaded on the first call of one of its functions instead of
# at start, so that a start that never needs it does not pay for loading it (and what it loads in turn).
# The functions called are listed in cmake/delay-load/<dll>.def.
find_program(TOVREK_DLLTOOL NAMES ${TOVREK_TRIPLE}-dlltool REQUIRED)

# tovrek_delay_load(OUT_VAR dll...): builds lib<dll>_delay.a for each and sets OUT_VAR to their paths.
function(tovrek_delay_load out_var)
  set(libraries)
  foreach(dll IN LISTS ARGN)
    set(source_def ${CMAKE_SOURCE_DIR}/cmake/delay-load/${dll}.def)
    set(arch_def ${CMAKE_BINARY_DIR}/delay-load/${dll}.def)
    set(library ${CMAKE_BINARY_DIR}/delay-load/lib${dll}_delay.a)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source_def})
    file(READ ${source_def} text)
    set(keep_stubs)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      string(REGEX REPLACE "@[0-9]+" "" text "${text}")  # no stdcall decoration on x86_64
      set(kill_at)
    else()
      set(kill_at --kill-at)  # the DLL exports the names without their decoration
      # The 32-bit linker drops the code of an import library's member when nothing names its function, only
      # its __imp_ slot (which is all a dllimport call names). A delay-load slot starts out pointing into that
      # code, at the jump to the loader: without it the slot holds 0 and the first call jumps there. Naming
      # each function as undefined keeps its code.
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*@[0-9]+" functions "${text}")
      foreach(function IN LISTS functions)
        list(APPEND keep_stubs "LINKER:-u,_${function}")
      endforeach()
    endif()
    file(WRITE ${arch_def} "${text}")
    add_custom_command(OUTPUT ${library}
                       COMMAND ${TOVREK_DLLTOOL} ${kill_at} --input-def ${arch_def} --dllname ${dll}.dll
                               --output-delaylib ${library}
                       DEPENDS ${arch_def} VERBATIM)
    add_custom_target(${dll}_delay DEPENDS ${library})
    add_library(tovrek::${dll}_delay STATIC IMPORTED GLOBAL)
    set_target_properties(tovrek::${dll}_delay PROPERTIES IMPORTED_LOCATION ${library}
                                                           INTERFACE_LINK_OPTIONS "${keep_stubs}")
    add_dependencies(tovrek::${dll}_delay ${dll}_delay)
    list(APPEND libraries tovrek::${dll}_delay)
  endforeach()
  set(${out_var} ${libraries} PARENT_SCOPE)
endfunction()
