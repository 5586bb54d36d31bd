// The calendar rule of DOS dates (see dos_date.h).
#include "format/dos_date.h"

// Checks a DOS date against the calendar: a month outside 1 to 12 gets 0 days, so no day from 1 up
// passes and IsCalendarDosDate needs no month test.
uint32_t DaysInMonth(uint32_t year, uint32_t month) {
  static const uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsCalendarDosDate(uint32_t value) {
  if (value > kDosDateMask) return false;
  const uint16_t date = static_cast<uint16_t>(value);
  const uint32_t day = DosDateDay(date);
  return day >= 1 && day <= DaysInMonth(DosDateYear(date), DosDateMonth(date));
}
