// Texts read in the encoding they were written in: UTF-8 where they are,
// Windows-1252 otherwise, line by line.
#include "korvex/library/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace korvex::project {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, ReadsEachLineInItsEncoding) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(DecodeText(c.bytes), c.utf8);
  EXPECT_TRUE(IsUtf8(DecodeText(c.bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTextTest,
    ::testing::Values(DecodeCase{"Ascii", "Wall 3\n1 0\t1", "Wall 3\n1 0\t1"},
                      DecodeCase{"Utf8DegreeKept", "Slope 20\xC2\xB0\r\n", "Slope 20\xC2\xB0\r\n"},
                      // A Latin-1 degree sign (written on Windows) is U+00B0.
                      DecodeCase{"Latin1Degree", "Slope 20\xB0\n1 0", "Slope 20\xC2\xB0\n1 0"},
                      // The bytes Windows-1252 adds to Latin-1: euro sign, quotes, dash.
                      DecodeCase{"Windows1252Specials", "\x80 \x93quoted\x94 \x96",
                                 "\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93"},
                      // Its five undefined bytes stand for the control characters.
                      DecodeCase{"UndefinedBytes", "a\x81z", "a\xC2\x81z"},
                      // Each line for itself: a UTF-8 title above a Windows-1252 line.
                      DecodeCase{"LineByLine", "Mauer \xC3\xBC\nCaf\xE9\n",
                                 "Mauer \xC3\xBC\nCaf\xC3\xA9\n"},
                      // Not UTF-8: overlong forms, surrogates, beyond U+10FFFF.
                      DecodeCase{"Overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
                      // A UTF-8 heading cut at its column loses the cut character only.
                      DecodeCase{"CutCharacter", "Wand \xC3\xBC \xE2\x82", "Wand \xC3\xBC "},
                      DecodeCase{"CutCharacterBeforeBlanks", "Wall \xE2\x82   ", "Wall    "},
                      // A single high byte at the end is Windows-1252.
                      DecodeCase{"LoneHighByteAtTheEnd", "Caf\xE9", "Caf\xC3\xA9"}),
    [](const auto& p) { return p.param.name; });

TEST(DecodeReportText, TheEnginesPhiAndTheTitlesEncoding) {
  // The silt tables' heading: "Pu" and phi of code page 437.
  EXPECT_EQ(DecodeReportText("   Puc      Pu\xED\n"), "   Puc      Pu\xCF\x86\n");
  // A title line of Windows-1252 keeps its own reading (0xED is i acute).
  EXPECT_EQ(DecodeReportText(" Contenci\xEDn 20\xB0\n   Pu\xED\n"),
            " Contenci\xC3\xADn 20\xC2\xB0\n   Pu\xCF\x86\n");
  EXPECT_EQ(DecodeReportText("Wall 20\xC2\xB0"), "Wall 20\xC2\xB0");
}

TEST(CharacterCount, CountsCharactersOfUtf8AndBytesOtherwise) {
  EXPECT_EQ(CharacterCount("20\xC2\xB0"), 3u);
  EXPECT_EQ(CharacterCount("\xE2\x82\xAC"), 1u);
  EXPECT_EQ(CharacterCount("20\xB0"), 3u);
  EXPECT_EQ(CharacterCount(""), 0u);
}

}  // namespace
}  // namespace korvex::project
