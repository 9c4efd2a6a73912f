// The private-profile (INI) engine behind "配置.ini".
//
// It works on the raw bytes of the file (code page 936 / GBK) and never converts encodings.
// The rules are those of the system's profile functions (GetPrivateProfileStringA and
// WritePrivateProfileStringA), so a file written by either reads the same through both:
//
// Reading a file
// - Lines end with CR LF, LF or a lone CR. Blanks (space, tab, vertical tab, form feed and the
//   DOS end-of-file byte 0x1A) around a line are ignored; a line of blanks only is blank.
// - A line starting with '[' that holds a ']' is a section line; the name is the text between
//   the '[' and the last ']' of the line, taken as is. A '[' without a ']' is no section line.
// - Any other line holding '=' is a key line: the key is the text before the first '=', the
//   value the text after it, both without surrounding blanks. Lines without '=' are kept in the
//   file but never match a key. Lines before the first section belong to no section.
// - Section and key names are compared ignoring ASCII letter case only; the second byte of a
//   double-byte character is never folded, so two different Chinese characters never match.
// - Only the first section with a given name is searched, and in it the first line with the
//   key: later duplicates are shadowed.
// - A value enclosed in a pair of matching quotes (two '"' or two '\'') comes back without
//   them, as the system's reader does (its documentation states it for both kinds of quote).
// - A value stops at its first NUL byte, as the system's C-string reader sees it.
// - At most kMaxValueBytes bytes of a value come back, cut before a double-byte character
//   that would not fit whole.
//
// Writing a file
// - A key already present (first matching section, first matching key) has its whole line
//   replaced in place by "key=value" CR LF; every other byte of the file is kept.
// - A missing key is added as "key=value" CR LF right after the last non-blank line of its
//   section (blank lines before the next section stay where they are).
// - A missing section is added at the end of the file as "[section]" CR LF "key=value" CR LF,
//   after a CR LF if the file does not end with a line break. No blank line is added.
// - The value is written raw, as the system's writer does: a value holding line breaks
//   becomes several lines in the file. A later read returns only its first line, and each
//   further line is read as whatever it looks like (a section line, a key line or text).
//   Writing the key again replaces only its first line; the others stay. The program accepts
//   this because only the lock message can hold line breaks.
//
// Both operations make one pass over the file, so their cost is linear in its size, and no
// input, however damaged (binary data, NUL bytes, broken GBK), makes them fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tovrek::config {

// The system reads values through a buffer of 256 characters, one of them the final NUL.
inline constexpr std::size_t kMaxValueBytes = 255;

// The value of `key` in `section`, cut to kMaxValueBytes, or nullopt when the section or the
// key is missing. A key present with an empty value gives an empty text.
std::optional<std::string> FindProfileValue(std::string_view fileBytes, std::string_view section, std::string_view key);

// The file bytes without the first section named `section`: its section line and every line up to the next
// section line go, as the system's writer removes a section; every other byte stays. The bytes unchanged when
// there is no such section.
std::string RemoveProfileSection(std::string_view fileBytes, std::string_view section);

// The file bytes after storing `value` under `key` in `section`, creating the section and the
// key as needed. An empty `fileBytes` stands for a missing file.
std::string SetProfileValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace tovrek::config
