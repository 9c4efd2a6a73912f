#include "app/program_icons.h"

#include "resource_ids.h"

namespace tovrek::app {

ProgramIcons LoadProgramIcons(HINSTANCE instance) {
  ProgramIcons icons;
  icons.largeIcon = static_cast<HICON>(
      ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  icons.smallIcon =
      static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                      ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  return icons;
}

}  // namespace tovrek::app
