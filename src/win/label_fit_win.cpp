#include "win/label_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win/layout.h"
#include "win/unique_handle.h"

namespace tovrek::win {
namespace {

// The font of `like`'s face, weight and style at `pixels` high (its cell's character height), made once.
HFONT SameFaceAt(const LOGFONTW& like, LONG pixels) {
  struct Kept {
    LOGFONTW key;
    UniqueFont font;
  };
  static std::vector<Kept> kept;
  LOGFONTW wanted = like;
  wanted.lfHeight = -pixels;
  wanted.lfWidth = 0;
  for (const Kept& font : kept) {
    if (std::memcmp(&font.key, &wanted, sizeof wanted) == 0) return font.font.get();
  }
  kept.push_back({wanted, UniqueFont(::CreateFontIndirectW(&wanted))});
  return kept.back().font.get();
}

// The rows of the parent's client area where its backdrop draws a line across: its lines and its rectangles'
// top and bottom edges, each with the columns it spans.
struct Crossing {
  int y, left, right;
};
std::vector<Crossing> Crossings(const Backdrop& backdrop, UINT dpi) {
  std::vector<Crossing> rows;
  for (const Stroke& stroke : backdrop.strokes) {
    const RECT r = PlaceToRect(stroke.place, dpi);
    if (stroke.kind == Stroke::Kind::Line) {
      if (r.top == r.bottom) rows.push_back({r.top, r.left, r.right});
    } else {
      rows.push_back({r.top, r.left, r.right});
      rows.push_back({r.bottom - 1, r.left, r.right});
    }
  }
  return rows;
}

}  // namespace

RECT LabelShownArea(HWND label) {
  RECT shown{};
  ::GetClientRect(label, &shown);
  const HWND parent = ::GetParent(label);
  RECT parentClient{};
  if (!parent || !::GetClientRect(parent, &parentClient)) return shown;
  ::MapWindowPoints(parent, label, reinterpret_cast<POINT*>(&parentClient), 2);
  RECT both{};
  return ::IntersectRect(&both, &shown, &parentClient) ? both : shown;
}

RECT LabelTextAreaIn(HWND label, RECT shown, bool border, const Backdrop* parentBackdrop) {
  RECT area = shown;
  if (border) ::InflateRect(&area, -2, -1);
  if (!parentBackdrop) return area;
  POINT origin{0, 0};
  ::MapWindowPoints(label, ::GetParent(label), &origin, 1);
  for (const Crossing& line : Crossings(*parentBackdrop, DpiOf(::GetParent(label)))) {
    const int y = line.y - origin.y;
    if (y < area.top || y >= area.bottom || line.right - origin.x <= area.left || line.left - origin.x >= area.right)
      continue;
    if (y - area.top >= area.bottom - y) {
      area.bottom = y;  // the text stays above the line
    } else {
      area.top = y + 1;  // and below one near its top
    }
  }
  return area;
}

int InkWidth(HDC dc, std::wstring_view text, bool centred, int width) {
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
  if (text.empty()) return 0;
  // The blank before the first glyph and after the last one (a full-width colon's, say) may lie outside.
  ABC first{}, last{};
  if (!::GetCharABCWidthsW(dc, text.front(), text.front(), &first)) first = {};
  if (!::GetCharABCWidthsW(dc, text.back(), text.back(), &last)) last = {};
  const int offset = centred ? (width - extent.cx) / 2 : 0;
  const int inkLeft = offset + first.abcA, inkRight = offset + extent.cx - static_cast<int>(last.abcC);
  return std::max(inkRight, width) - std::min(inkLeft, 0);
}

bool TextFitsIn(HDC dc, std::wstring_view text, const RECT& area, bool wraps, bool centred) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (!wraps) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    return InkWidth(dc, text, centred, width) <= width && metrics.tmHeight <= height;
  }
  RECT needed{0, 0, width, 0};
  ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  return needed.right <= width && needed.bottom <= height;
}

namespace {

// `start` (`font` or a smaller size of its face), else the largest smaller size of `font`'s face, down to half of
// `font`'s, for which `fits` holds with it selected on `dc`; the smallest tried when none does.
template <typename Fits>
HFONT LargestThat(HDC dc, HFONT font, HFONT start, Fits fits) {
  ::SelectObject(dc, start);
  if (fits()) return start;
  LOGFONTW like{}, from{};
  if (!::GetObjectW(font, sizeof like, &like) || !::GetObjectW(start, sizeof from, &from)) return start;
  // A pixel at a time from the character height asked for.
  const LONG asked = std::abs(like.lfHeight), below = std::abs(from.lfHeight);
  if (asked == 0 || below == 0) return start;
  const LONG smallest = std::max<LONG>(6, asked / 2);
  HFONT smaller = start;
  for (LONG pixels = below - 1; pixels >= smallest; --pixels) {
    smaller = SameFaceAt(like, pixels);
    ::SelectObject(dc, smaller);
    if (fits()) break;
  }
  return smaller;
}

}  // namespace

HFONT TallestFitting(HDC dc, HFONT font, const RECT& area) {
  if (!font) return font;
  return LargestThat(dc, font, font, [&] {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight <= area.bottom - area.top;
  });
}

HFONT FittedFont(HDC dc, HFONT font, HFONT start, std::wstring_view text, const RECT& area, bool wraps, bool centred) {
  if (!font || text.empty()) return start;
  return LargestThat(dc, font, start, [&] { return TextFitsIn(dc, text, area, wraps, centred); });
}

}  // namespace tovrek::win
