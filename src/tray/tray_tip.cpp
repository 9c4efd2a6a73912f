#include "tray/tray_tip.h"

#include <algorithm>

#include "app/config/gbk.h"

namespace tovrek::tray {

std::array<char, kTrayTipBytes> TrayTipField(std::string_view ansiText) {
    std::array<char, kTrayTipBytes> field;
    field.fill(' ');
    const std::string_view text = config::GbkPrefix(ansiText, kTrayTipBytes - 1);
    std::copy(text.begin(), text.end(), field.begin());
    field[text.size()] = '\0';
    return field;
}

}  // namespace tovrek::tray
