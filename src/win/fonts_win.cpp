#include "win/fonts.h"

#include <cmath>
#include <string>
#include <vector>

#include "win/unique_handle.h"

namespace tovrek::win {

HFONT SharedFont(const FontArgs& args, UINT dpi) {
  struct Kept {
    std::wstring face;
    double points;
    bool bold, italic, underline;
    UINT dpi;
    UniqueFont font;
  };
  static std::vector<Kept> kept;
  for (const Kept& font : kept) {
    if (font.face == args.face && font.points == args.points && font.bold == args.bold && font.italic == args.italic &&
        font.underline == args.underline && font.dpi == dpi)
      return font.font.get();
  }
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(std::lround(args.points * dpi / 72.0));
  font.lfWeight = args.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = args.italic;
  font.lfUnderline = args.underline;
  // Chinese faces ask for the GB2312 character set, so the font mapper substitutes a face with Chinese glyphs
  // where the named one is missing.
  font.lfCharSet = (args.face[0] < 0x80) ? DEFAULT_CHARSET : GB2312_CHARSET;
  font.lfQuality = CLEARTYPE_QUALITY;
  lstrcpynW(font.lfFaceName, args.face, LF_FACESIZE);
  kept.push_back(
      {args.face, args.points, args.bold, args.italic, args.underline, dpi, UniqueFont(::CreateFontIndirectW(&font))});
  return kept.back().font.get();
}

}  // namespace tovrek::win
