// StampFileDate: the date stamp of an extracted file, set on the open file through the
// runtime layer (which flushes before it sets the time, so the close keeps it).
#include "payload/file_date_stamp.h"

#include "format/dos_date.h"
#include "platform/rtl/rtl.h"

void StampFileDate(FILE* file, uint32_t storedDate) {
  uint16_t dosDate = 0;
  uint16_t dosTime = 0;
  if (RtlGetFileDosTime(file, &dosDate, &dosTime) != 0) dosTime = 0;
  dosTime = StampDosTime(dosTime);
  dosDate = StoredDosDate(storedDate);
  RtlSetFileDosTime(file, dosDate, dosTime);
}
