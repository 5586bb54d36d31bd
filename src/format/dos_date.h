// DOS dates as the payload and the list's records store them, and the DOS time of day
// the installer stamps on each file.
//
// A DOS date is 16 bits: the day of the month in bits 0 to 4, the month in bits 5 to 8
// and the years since 1980 in bits 9 to 15. An archive entry's date field may hold a
// larger number; only its low 16 bits count. A DOS time is 16 bits: the seconds halved
// in bits 0 to 4, the minute in bits 5 to 10 and the hour in bits 11 to 15. Every
// extracted file gets its entry's date and the time 03:21, keeping the two-second field
// the file had. The installer's date stamp, the packer (which refuses a date that names
// no day of the calendar, and lists the dates of a built payload) and the tests use
// these. The runtime's POSIX backend converts to and from these words on its own, as the
// Windows calls it stands in for do: the runtime lies below this layer.
#pragma once
#include <cstdint>

constexpr uint32_t kDosDateMask = 0xFFFF;
constexpr uint32_t kDosFirstYear = 1980;
constexpr uint32_t kDosLastYear = 2107;
constexpr uint16_t kStampHour = 3;      // the time of day every installed file gets
constexpr uint16_t kStampMinute = 21;

constexpr uint16_t kDosTwoSecondMask = 0x1F;   // bits 0 to 4 of a DOS time

// The DOS date an entry's date value stands for: its low 16 bits.
constexpr uint16_t StoredDosDate(uint32_t value) { return static_cast<uint16_t>(value & kDosDateMask); }

constexpr uint32_t DosDateDay(uint16_t date) { return date & 0x1F; }
constexpr uint32_t DosDateMonth(uint16_t date) { return (date >> 5) & 0xF; }
constexpr uint32_t DosDateYear(uint16_t date) { return kDosFirstYear + (date >> 9); }

constexpr uint16_t MakeDosDate(uint32_t year, uint32_t month, uint32_t day) {
  return static_cast<uint16_t>((year - kDosFirstYear) << 9 | month << 5 | day);
}

constexpr uint16_t MakeDosTime(uint32_t hour, uint32_t minute, uint32_t twoSeconds) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | twoSeconds);
}

// The time of day an installed file gets: 03:21 with the two-second field of time, the
// DOS time the file had.
constexpr uint16_t StampDosTime(uint16_t time) {
  return static_cast<uint16_t>(MakeDosTime(kStampHour, kStampMinute, 0) | (time & kDosTwoSecondMask));
}

// Days of month (1 to 12) in year, by the Gregorian rule (2100 is no leap year).
uint32_t DaysInMonth(uint32_t year, uint32_t month);

// True when value fits 16 bits and its month is 1 to 12 and its day exists in that
// month: a date a file can carry (0, for one, has day 0 and month 0).
bool IsCalendarDosDate(uint32_t value);
