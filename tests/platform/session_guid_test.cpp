/*
 * Checks ParseGuid: the braced, hyphenated text form becomes sixteen bytes in memory layout, and
 * any other text gives no value.
 */
#include <gtest/gtest.h>

#include "platform/session.h"

namespace vantorix {
namespace {

TEST(SessionGuidTest, BracedTextBecomesTheSixteenBytesOfItsMemoryLayout) {
  const auto guid = ParseGuid("{36E95EE0-8577-11cf-960C-0080C7534E82}");
  ASSERT_TRUE(guid);
  // The first three groups are stored byte-reversed (36E95EE0 gives E0 5E E9 36) and the last
  // eight bytes keep their written order; the lowercase 11cf parses as CF.
  const GuidBytes expected = {0xE0, 0x5E, 0xE9, 0x36, 0x77, 0x85, 0xCF, 0x11,
                              0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82};
  EXPECT_EQ(*guid, expected);
}

TEST(SessionGuidTest, AnythingElseIsNoGuid) {
  for (const char* text :
       {"", "36E95EE0-8577-11CF-960C-0080C7534E82", "{36E95EE0-8577-11CF-960C-0080C7534E8}",
        "{36E95EE0-8577-11CF-960C-0080C7534E823}", "{36E95EE0_8577-11CF-960C-0080C7534E82}",
        "{36E95EG0-8577-11CF-960C-0080C7534E82}", "{36E95EE0-8577-11CF-960C-0080C7534E82)"})
    EXPECT_FALSE(ParseGuid(text)) << text;
}

}  // namespace
}  // namespace vantorix
