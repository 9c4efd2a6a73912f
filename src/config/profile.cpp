#include "config/profile.h"

#include "config/gbk.h"
#include "win/ascii_text.h"

namespace tovrek::config {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The blanks the file's reader takes off a line and off either side of a key's "=". Blank bytes are never the
// second byte of a double-byte character, so trimming bytes from either end cannot cut a character.
constexpr std::string_view kBlanks{" \t\v\f\x1a", 5};

std::string_view TrimBlanks(std::string_view text) { return win::TrimAny(text, kBlanks); }

// Compares two names ignoring ASCII letter case, walking both as GBK text so that the second
// byte of a double-byte character is compared exactly.
bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t pos = 0;
  while (pos < a.size()) {
    const std::size_t length = GbkCharLength(a, pos);
    if (GbkCharLength(b, pos) != length) return false;
    if (length == 2) {
      if (a[pos] != b[pos] || a[pos + 1] != b[pos + 1]) return false;
    } else if (win::AsciiLower(a[pos]) != win::AsciiLower(b[pos])) {
      return false;
    }
    pos += length;
  }
  return true;
}

// One physical line: [begin, contentEnd) is its text, [contentEnd, next) its line break.
struct RawLine {
  std::size_t begin;
  std::size_t contentEnd;
  std::size_t next;
  bool HasBreak() const { return next > contentEnd; }
};

RawLine ReadLine(std::string_view file, std::size_t begin) {
  std::size_t end = begin;
  while (end < file.size() && file[end] != '\r' && file[end] != '\n') ++end;
  std::size_t next = end;
  if (next < file.size()) {
    if (file[next] == '\r' && next + 1 < file.size() && file[next + 1] == '\n') {
      next += 2;
    } else {
      next += 1;
    }
  }
  return {begin, end, next};
}

enum class LineKind { Blank, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Blank;
  std::string_view name;   // section name or key
  std::string_view value;  // key lines only
};

ParsedLine ParseLine(std::string_view text) {
  const std::string_view line = TrimBlanks(text);
  if (line.empty()) return {};
  if (line.front() == '[') {
    // The last ']' that is a character of its own, not the second byte of a Chinese one.
    std::size_t close = std::string_view::npos;
    for (std::size_t pos = 1; pos < line.size();) {
      const std::size_t length = GbkCharLength(line, pos);
      if (length == 1 && line[pos] == ']') close = pos;
      pos += length;
    }
    if (close != std::string_view::npos) return {LineKind::Section, line.substr(1, close - 1), {}};
  }
  // '=' (0x3D) is never the second byte of a double-byte character.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {LineKind::Other, {}, {}};
  return {LineKind::Key, TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

std::string ValueAsRead(std::string_view value) {
  const std::size_t nul = value.find('\0');
  if (nul != std::string_view::npos) value = value.substr(0, nul);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(GbkPrefix(value, kMaxValueBytes));
}

void AppendKeyLine(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.push_back('=');
  out.append(value);
  out.append(kLineBreak);
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view fileBytes, std::string_view section,
                                            std::string_view key) {
  bool inSection = false;
  for (std::size_t pos = 0; pos < fileBytes.size();) {
    const RawLine raw = ReadLine(fileBytes, pos);
    pos = raw.next;
    const ParsedLine line = ParseLine(fileBytes.substr(raw.begin, raw.contentEnd - raw.begin));
    if (line.kind == LineKind::Section) {
      if (inSection) return std::nullopt;  // only the first matching section counts
      inSection = NamesEqual(line.name, section);
    } else if (inSection && line.kind == LineKind::Key && NamesEqual(line.name, key)) {
      return ValueAsRead(line.value);
    }
  }
  return std::nullopt;
}

std::string RemoveProfileSection(std::string_view fileBytes, std::string_view section) {
  std::size_t begin = std::string_view::npos;
  for (std::size_t pos = 0; pos < fileBytes.size();) {
    const RawLine raw = ReadLine(fileBytes, pos);
    pos = raw.next;
    const ParsedLine line = ParseLine(fileBytes.substr(raw.begin, raw.contentEnd - raw.begin));
    if (line.kind != LineKind::Section) continue;
    if (begin != std::string_view::npos) {
      return std::string(fileBytes.substr(0, begin)).append(fileBytes.substr(raw.begin));
    }
    if (NamesEqual(line.name, section)) begin = raw.begin;
  }
  if (begin == std::string_view::npos) return std::string(fileBytes);
  return std::string(fileBytes.substr(0, begin));
}

std::string SetProfileValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string out;
  out.reserve(fileBytes.size() + section.size() + key.size() + value.size() + 8);

  bool inSection = false;
  RawLine lastFilled{};  // the section line or the last non-blank line after it
  for (std::size_t pos = 0; pos < fileBytes.size();) {
    const RawLine raw = ReadLine(fileBytes, pos);
    pos = raw.next;
    const ParsedLine line = ParseLine(fileBytes.substr(raw.begin, raw.contentEnd - raw.begin));
    if (line.kind == LineKind::Section && inSection) break;  // end of the section, key missing
    if (line.kind == LineKind::Section && NamesEqual(line.name, section)) {
      inSection = true;
      lastFilled = raw;
    } else if (inSection && line.kind != LineKind::Blank) {
      if (line.kind == LineKind::Key && NamesEqual(line.name, key)) {
        out.append(fileBytes.substr(0, raw.begin));
        AppendKeyLine(out, key, value);
        out.append(fileBytes.substr(raw.next));
        return out;
      }
      lastFilled = raw;
    }
  }

  if (inSection) {
    out.append(fileBytes.substr(0, lastFilled.next));
    if (!lastFilled.HasBreak()) out.append(kLineBreak);
    AppendKeyLine(out, key, value);
    out.append(fileBytes.substr(lastFilled.next));
    return out;
  }

  out.append(fileBytes);
  if (!fileBytes.empty() && fileBytes.back() != '\n' && fileBytes.back() != '\r') out.append(kLineBreak);
  out.push_back('[');
  out.append(section);
  out.push_back(']');
  out.append(kLineBreak);
  AppendKeyLine(out, key, value);
  return out;
}

}  // namespace tovrek::config
