/*
 * Tests small shared helpers. GetField picks the n-th field of a separated string, counting from 1
 * and reading at most the first 255 characters. ParseInteger accepts only whole decimal numbers,
 * and Sin256 and Cos256 take directions in 256ths of a turn. ParseCommandLine also reads the plain
 * words DEBUG, FULLSCREEN and NOIFE by their position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "shell/command_line.h"
#include "shell/text_fields.h"
#include "shell/trig_table.h"

namespace vantorix {
namespace {

// Fields are numbered from 1. An index of 0, a negative one or one past the last field gives an
// empty string, and empty fields between separators still count.
TEST(GetField, SplitsAtEverySeparator) {
  struct Case {
    const char* text;
    int index;
    const char* field;
  };
  const Case cases[] = {
      {"a,b,c", 1, "a"}, {"a,b,c", 3, "c"},  {"a,b,c", 4, ""}, {"a,,c", 2, ""},
      {"a,,c", 3, "c"},  {"a", 1, "a"},      {"a", 2, ""},     {"a,", 2, ""},
      {"a,b,c", 0, ""},  {"", 1, ""},        {",x", 1, ""},    {",x", 2, "x"},
      {"a,b,c", -1, ""}, {"10,20,64", 3, "64"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetField(c.text, ',', c.index), c.field) << c.text << " #" << c.index;
  }
}

TEST(GetField, OnlyTheFirst255CharactersTakePart) {
  std::string text(254, 'x');
  text += ",tail,more";
  // The comma is the 255th character, so field 2 would start beyond the 255 read and is empty.
  EXPECT_EQ(GetField(text, ',', 2), "");
  // With no space in the text, field 1 is the whole first 255 characters: 254 x's and the comma.
  EXPECT_EQ(GetField(text, ' ', 1), text.substr(0, 255));
}

TEST(ParseInteger, AcceptsOnlyWholeDecimalNumbers) {
  EXPECT_EQ(ParseInteger("42"), 42);
  EXPECT_EQ(ParseInteger("-7"), -7);
  EXPECT_EQ(ParseInteger("+7"), 7);
  // A sign alone, surrounding spaces, a fraction, a doubled sign and a value too large for an int
  // are all rejected.
  for (const char* bad : {"", "-", "+", "4x", "x4", " 4", "4 ", "1.5", "99999999999", "+-1"}) {
    EXPECT_EQ(ParseInteger(bad), std::nullopt) << bad;
  }
  // StrToIntDef returns the given default when the text is not a number.
  EXPECT_EQ(StrToIntDef("abc", 4), 4);
}

TEST(Trig256, FollowsTheScreenDirections) {
  // The unit step of direction d is (Sin256(-d), Cos256(-d)).
  struct Case {
    int direction;
    double dx, dy;
  };
  // 64 is a quarter turn: direction 64 steps by (-1, 0), and 256 wraps back to the step of 0.
  const Case cases[] = {{0, 0, 1}, {64, -1, 0}, {128, 0, -1}, {192, 1, 0}, {256, 0, 1}, {-64, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Sin256(-c.direction), c.dx, 1e-12) << c.direction;
    EXPECT_NEAR(Cos256(-c.direction), c.dy, 1e-12) << c.direction;
  }
}

TEST(Trig256, NegativeIndexesWrapLikeTheirLowByte) {
  for (int i : {-1, -100, -255, -256, -257, -1000}) {
    // Masking with 0xFF gives the index in 0..255; for example, -1 and -257 both become 255.
    const int wrapped = i & 0xFF;
    EXPECT_EQ(Cos256(i), Cos256(wrapped)) << i;
    EXPECT_EQ(Sin256(i), Sin256(wrapped)) << i;
  }
  EXPECT_NEAR(Sin256(32), std::sin(std::numbers::pi / 4), 1e-12);
  EXPECT_NEAR(Cos256(-32), std::cos(std::numbers::pi / 4), 1e-12);
}

// The first word turns on debug in any letter case and then keeps the window unless the second
// word is FULLSCREEN. NOIFE counts only as the second word: "DEBUG x NOIFE" keeps fatal errors
// ignored, and "NOIFE DEBUG" sets neither debug nor NOIFE.
TEST(CommandLine, FirstParameterDebugSecondFullscreenOrNoife) {
  struct Case {
    std::vector<std::string> args;
    bool debug, fullscreen, ignore;
  };
  const Case cases[] = {
      {{}, false, true, true},
      {{"DEBUG"}, true, false, true},
      {{"debug"}, true, false, true},
      {{"DeBuG", "fullscreen"}, true, true, true},
      {{"DEBUG", "NOIFE"}, true, false, false},
      {{"x", "noife"}, false, true, false},
      {{"FULLSCREEN"}, false, true, true},
      {{"DEBUG", "x", "NOIFE"}, true, false, true},
      {{"NOIFE", "DEBUG"}, false, true, true},
  };
  for (const Case& c : cases) {
    const CommandLineOptions o = ParseCommandLine(c.args);
    const std::string label = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(o.DebugMode, c.debug) << label;
    EXPECT_EQ(o.StartFullscreen, c.fullscreen) << label;
    EXPECT_EQ(o.IgnoreFatalErrors, c.ignore) << label;
  }
}

}  // namespace
}  // namespace vantorix
