#pragma once
// Exact time arithmetic for the tasks kept over a restart, on the calendar of system/calendar.h: instants as
// whole seconds since 1970-01-01 00:00:00 UTC, and the strict text an instant is stored as. Nothing here asks the C
// library about time zones; the one place where local time meets UTC is the TimeZone interface below, which the Windows
// layer implements and the tests fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/calendar.h"
#include "system/local_time.h"

namespace tovrek::scheduler {

// True when the reading names a date and time that exist: no month 13, no 30 February, no 24:00:00, no
// second 60.
bool IsValidCivil(const system::LocalTime& time);

// The reading's seconds since 1970-01-01 00:00:00 counted as if it were UTC, and back: for a UTC reading the
// instant it names; for a local reading its place on a clock that never jumps, which is what a zone adds its
// offset to. The reading must be valid (IsValidCivil).
int64_t SecondsFromCivil(const system::LocalTime& time);
system::LocalTime CivilFromSeconds(int64_t seconds);

// An instant as stored: "YYYY-MM-DDTHH:MM:SSZ", UTC, e.g. "2026-12-14T23:00:00Z". Instants outside the years
// 0000..9999 have no such text; they come out as one ParseUtcText refuses.
std::string UtcText(int64_t utc);
// The instant of a text exactly in UtcText's form (20 characters, a capital T and Z, no blanks), or nullopt
// for any other text and for one naming a date or time that does not exist ("2026-02-30T..", "..T24:00:00Z").
std::optional<int64_t> ParseUtcText(std::string_view text);

// Local time as the user's system keeps it, daylight saving included.
struct TimeZone {
  virtual ~TimeZone() = default;
  // The local reading of a UTC instant.
  virtual system::LocalTime ToLocal(int64_t utc) const = 0;
  // The UTC instant of a local reading (a valid one; IsValidCivil). Every reading gives exactly one instant:
  // - a reading the clocks skip when they are put forward (the spring gap, e.g. 02:30 when 02:00 becomes
  //   03:00) is taken with the offset in force before the change, so it comes out as that much later a
  //   reading (02:30 becomes the instant shown as 03:30);
  // - a reading the clocks show twice when they are put back (the autumn hour) is the first of the two, with
  //   the offset in force before the change.
  virtual int64_t ToUtc(const system::LocalTime& local) const = 0;
};

}  // namespace tovrek::scheduler
