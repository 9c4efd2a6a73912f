/*
 * Keeps a text file of task ends in one strict form and limits its length. Each change reads the
 * file first: ReadHistoryText recovers the lines and reports whether the bytes were already in
 * that form, which decides between a cheap append and a full replacement through Rewrite.
 * TaskHistory sits on top, formats the ends and remembers the last line it wrote, so that Amend
 * can find and replace it.
 */
#include "scheduler/history_file.h"

#include <utility>

namespace tovrek::scheduler {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `i`, or 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  // `i` must be inside the text. Besides the length, the bounds refuse overlong forms (leads C0
  // and C1, E0 below A0, F0 below 90) and values above U+10FFFF (F4 above 8F).
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

HistoryText ReadHistoryText(std::string_view bytes) {
  HistoryText text;
  // No bytes at all count as malformed, while a lone byte-order mark is a well-formed empty
  // history.
  bool wellFormed = bytes.starts_with(kByteOrderMark);
  if (wellFormed) bytes.remove_prefix(kByteOrderMark.size());
  std::string line;
  bool lineOpen = false;  // a line has begun and has not yet met its end
  for (std::size_t i = 0; i < bytes.size();) {
    const char byte = bytes[i];
    if (byte == '\r' || byte == '\n') {
      const bool crLf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if (!crLf || !lineOpen) wellFormed = false;  // a lone CR or LF, or an empty line
      if (lineOpen) text.lines.push_back(std::move(line));
      line.clear();
      lineOpen = false;
      i += crLf ? 2 : 1;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(bytes, i);
    if (length == 0) {
      wellFormed = false;
      // One byte is skipped at a time, so a three-byte character cut after two bytes becomes two
      // replacement characters, and a line end right behind it is still seen.
      line += kReplacement;
      ++i;
    } else {
      line.append(bytes.substr(i, length));
      i += length;
    }
    lineOpen = true;
  }
  if (lineOpen) {
    wellFormed = false;  // the last line lacks its end
    text.lines.push_back(std::move(line));
  }
  text.wellFormed = wellFormed;
  return text;
}

std::string HistoryBytes(const std::vector<std::string>& lines) {
  std::string bytes(kByteOrderMark);
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

bool HistoryFile::Rewrite(std::vector<std::string> lines) {
  // The oldest lines go: with 1001 lines the first is erased.
  if (lines.size() > kHistoryMaxLines)
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() - kHistoryMaxLines));
  return store_.ReplaceAtomically(file_, HistoryBytes(lines));
}

bool HistoryFile::Append(std::string_view line) {
  const config::ReadResult read = store_.ReadAll(file_, kHistoryMaxBytes);
  if (read.status == config::ReadStatus::Missing) return Rewrite({std::string(line)});
  // A file that cannot be read (or is far larger than any history) is never replaced by what little is known
  // of it: the line is added at its end.
  if (read.status == config::ReadStatus::Failed) return store_.Append(file_, std::string(line) + "\r\n");
  HistoryText text = ReadHistoryText(read.bytes);
  // The plain append needs room for one more. At 1000 lines the new one makes 1001, and Rewrite
  // drops the oldest, so a full file is replaced at each end.
  if (text.wellFormed && text.lines.size() < kHistoryMaxLines) return store_.Append(file_, std::string(line) + "\r\n");
  text.lines.emplace_back(line);
  return Rewrite(std::move(text.lines));
}

bool HistoryFile::ReplaceLast(std::string_view old, std::string_view line) {
  const config::ReadResult read = store_.ReadAll(file_, kHistoryMaxBytes);
  // Append reads the file again and settles the missing and unreadable cases itself.
  if (read.status != config::ReadStatus::Ok) return Append(line);
  HistoryText text = ReadHistoryText(read.bytes);
  // Only the last line is compared, so once another line has followed `old`, both stay and the new
  // one is added.
  if (text.lines.empty() || text.lines.back() != old) return Append(line);
  text.lines.back() = line;
  return Rewrite(std::move(text.lines));
}

HistoryRead HistoryFile::Last(std::size_t count) {
  config::ReadResult read = store_.ReadAll(file_, kHistoryMaxBytes);
  HistoryRead result{.status = read.status, .lines = {}};
  if (read.status != config::ReadStatus::Ok) return result;
  HistoryText text = ReadHistoryText(read.bytes);
  // Of 1000 lines with a count of 20, copying starts at 980; a count above the size starts at 0.
  const std::size_t from = text.lines.size() > count ? text.lines.size() - count : 0;
  result.lines.assign(std::make_move_iterator(text.lines.begin() + static_cast<std::ptrdiff_t>(from)),
                      std::make_move_iterator(text.lines.end()));
  return result;
}

bool TaskHistory::Record(const TaskEnd& end, int64_t atUtcMs) {
  const std::string line = HistoryLine(end, atUtcMs, zone_);
  return Written(file_.Append(line), line);
}

bool TaskHistory::Amend(const TaskEnd& end, int64_t atUtcMs) {
  const std::string line = HistoryLine(end, atUtcMs, zone_);
  // lastWritten_ is empty before the first success and after a failure, when there is no known
  // line to replace.
  const bool written = lastWritten_.empty() ? file_.Append(line) : file_.ReplaceLast(lastWritten_, line);
  return Written(written, line);
}

bool TaskHistory::Written(bool written, const std::string& line) {
  if (written) {
    // After an Amend this is the amended line, so a second Amend replaces that one.
    lastWritten_ = line;
  } else {
    lastWritten_.clear();
    if (!told_) {
      // Set before the callback and not reset here, so a failure during the call does not report
      // again.
      told_ = true;
      if (unwritable_) unwritable_();
    }
  }
  return written;
}

}  // namespace tovrek::scheduler
