#pragma once
// The Run keys of the real registry.
#include "settings/start_with_windows.h"

namespace tovrek::settings {

// Opens the key for each call and closes it again; values are written as UTF-16 text (REG_SZ), so a
// folder name outside the system's code page survives.
//
// Both scopes use the 64-bit view of the registry (KEY_WOW64_64KEY). At logon Windows runs the values of
// the 64-bit "...\CurrentVersion\Run" and of its redirected 32-bit twin (Wow6432Node) alike, so either
// view would start the program; the 64-bit one is where a 32-bit and a 64-bit build of the program, the
// system's own tools and the user find one and the same value, so ticking in one build and clearing in the
// other never leaves a forgotten copy behind. The flag is ignored on 32-bit Windows, and the current
// user's Run key is not redirected at all.
class WinRunRegistry : public RunRegistry {
 public:
  long SetRunValue(RunScope scope, std::string_view name, std::string_view commandLine) override;
  // Looks before it deletes: a value that is not there gives kRegistryNotFound even where deleting would
  // be refused (the machine's key without administrator rights).
  long DeleteRunValue(RunScope scope, std::string_view name) override;
};

}  // namespace tovrek::settings
