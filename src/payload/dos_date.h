// DOS dates as the payload stores them and the installer stamps them on each file.
//
// A DOS date is 16 bits: the day of the month in bits 0 to 4, the month in bits 5 to 8
// and the years since 1980 in bits 9 to 15. An archive entry's date field may hold a
// larger number; only its low 16 bits count. Every extracted file gets that date and
// the time 03:21. The installer's date stamp and the packer (which refuses a date that
// names no day of the calendar, and lists the dates of a built payload) both use these.
#pragma once
#include <cstdint>

constexpr uint32_t kDosDateMask = 0xFFFF;
constexpr uint32_t kDosFirstYear = 1980;
constexpr uint32_t kDosLastYear = 2107;
constexpr uint16_t kStampHour = 3;      // the time of day every installed file gets
constexpr uint16_t kStampMinute = 21;

// The DOS date an entry's date value stands for: its low 16 bits.
constexpr uint16_t StoredDosDate(uint32_t value) { return static_cast<uint16_t>(value & kDosDateMask); }

constexpr uint32_t DosDateDay(uint16_t date) { return date & 0x1F; }
constexpr uint32_t DosDateMonth(uint16_t date) { return (date >> 5) & 0xF; }
constexpr uint32_t DosDateYear(uint16_t date) { return kDosFirstYear + (date >> 9); }

constexpr uint16_t MakeDosDate(uint32_t year, uint32_t month, uint32_t day) {
  return static_cast<uint16_t>((year - kDosFirstYear) << 9 | month << 5 | day);
}

// Days of month (1 to 12) in year, by the Gregorian rule (2100 is no leap year).
uint32_t DaysInMonth(uint32_t year, uint32_t month);

// True when value fits 16 bits and its month is 1 to 12 and its day exists in that
// month: a date a file can carry (0, for one, has day 0 and month 0).
bool IsCalendarDosDate(uint32_t value);
