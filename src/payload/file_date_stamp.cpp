// StampFileDate: the date stamp of an extracted file, set on the open file through the
// runtime layer (which flushes before it sets the time, so the close keeps it).
#include "payload/file_date_stamp.h"

#include "payload/dos_date.h"
#include "platform/rtl/rtl.h"

namespace {
constexpr uint16_t kTwoSecondMask = 0x1F;   // bits 0 to 4 of a DOS time
}  // namespace

void StampFileDate(FILE* file, uint32_t storedDate) {
  uint16_t dosDate = 0;
  uint16_t dosTime = 0;
  if (RtlGetFileDosTime(file, &dosDate, &dosTime) != 0) dosTime = 0;
  dosTime = static_cast<uint16_t>((kStampHour << 11) | (kStampMinute << 5) |
                                  (dosTime & kTwoSecondMask));
  dosDate = StoredDosDate(storedDate);
  RtlSetFileDosTime(file, dosDate, dosTime);
}
