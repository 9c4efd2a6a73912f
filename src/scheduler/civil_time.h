#pragma once
// Exact calendar arithmetic for the tasks kept over a restart: civil dates (the proleptic Gregorian calendar)
// as day numbers, instants as whole seconds since 1970-01-01 00:00:00 UTC, and the strict text an instant is
// stored as. Nothing here asks the C library about time zones; the one place where local time meets UTC is
// the TimeZone interface below, which the Windows layer implements and the tests fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/local_time.h"

namespace tovrek::scheduler {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsLeapYear(int year);
// Days in `month` of `year`: 28 to 31, or 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Days since 1970-01-01 of a civil date (negative before it), and back. Exact for every date with an int year;
// the fields are taken as they are, so a date that does not exist counts on from its month (check it first).
int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);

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
