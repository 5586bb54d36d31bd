// DOS dates and times: the bit fields against reference values, and the stamp's time of
// day, which keeps only the two-second field of the time a file had.
#include <gtest/gtest.h>

#include "format/dos_date.h"

namespace {

TEST(DosDate, FieldsAgainstReferenceValues) {
  static_assert(MakeDosDate(2001, 1, 1) == 10785, "1 January 2001");
  static_assert(MakeDosDate(2026, 6, 15) == 23759, "15 June 2026");
  constexpr uint16_t last = MakeDosDate(kDosLastYear, 12, 31);
  EXPECT_EQ(last, 0xFF9Fu);
  EXPECT_EQ(DosDateYear(last), kDosLastYear);
  EXPECT_EQ(DosDateMonth(last), 12u);
  EXPECT_EQ(DosDateDay(last), 31u);
  EXPECT_EQ(StoredDosDate(65536u + 10785u), 10785u);   // only the low 16 bits count
  EXPECT_EQ(MakeDosTime(23, 59, 29), 0xBF7Du);          // 23:59:58
}

TEST(DosDate, TheStampTimeIsTwentyOnePastThreeWithTheSecondsKept) {
  EXPECT_EQ(StampDosTime(0), MakeDosTime(3, 21, 0));
  EXPECT_EQ(StampDosTime(MakeDosTime(23, 59, 29)), MakeDosTime(3, 21, 29));
  EXPECT_EQ(StampDosTime(MakeDosTime(12, 0, 1)), MakeDosTime(3, 21, 1));
}

}  // namespace
