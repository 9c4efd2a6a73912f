#include "win/window_dc.h"

#include "win/unique_handle.h"

namespace tovrek::win {

SIZE TextExtent(HWND window, HFONT font, std::wstring_view text) {
  SIZE extent{};
  WindowDc dc(window);
  if (!dc.get()) return extent;
  ScopedSelect select(dc.get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &extent);
  return extent;
}

int ScreenDpi() {
  WindowDc screen(nullptr);
  return screen.get() ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
}

}  // namespace tovrek::win
