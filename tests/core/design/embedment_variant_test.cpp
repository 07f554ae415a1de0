// The wall's tip moved in a data file's text: what follows the tip, what is
// dropped below it, and the text left as it was at the project's own length.
#include "korvex/design/embedment_variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine_harness.h"

namespace korvex::design {
namespace {

// Paths are joined to KORVEX_SOURCE_DIR, so the bundled examples are found whatever the working
// directory is.
std::string ReadFile(const std::string& relative) {
  return test::read_file(std::filesystem::path(KORVEX_SOURCE_DIR) / relative);
}

// 20 increments of 6 in, 5 ft free height: two restraints (one on the tip),
// two stiffness rows, two loads, a spring, a tieback at 4 ft (node 8),
// earth pressure to 15 ft, three p-y curves and a moment-EI curve.
constexpr const char* kWall =
    "Fixture\n"
    "1 2\t2\t0\t1\t1 3 1 1 1\n"
    "20 6\t10\t0.00001\t60\t12\n"
    "1\t20\t0\t0\n"
    "1\t18\t0.5\t0\n"
    "0\t10\t2\t1E9\n"
    "10\t20\t1\t2E9\n"
    "2\n"
    "1\t0\t2\t100\t0\t0\n"
    "1\t16\t20\t50\t0\t0\n"
    "1\n"
    "15\t20\t1\t1000\t0\n"
    "4\t0.5\t29000000\t10\t15\t8\t1000\n"
    "3\n"
    "0\t0\n"
    "60\t10\n"
    "180\t30\n"
    "12\t2\t1\t1\n"
    "0\t0\n"
    "1\t-10\n"
    "16\t2\t1\t1\n"
    "0\t0\n"
    "1\t-20\n"
    "20\t2\t1\t1\n"
    "0\t0\n"
    "1\t-30\n"
    "0\t20\t2\n"
    "0\t1E9\n"
    "1E6\t1E9\n"
    "0\n";

TEST(EmbedmentVariant, ShorterWallEndsEverythingAtTheNewTipWithNotes) {
  // At 15 nodes the tip is 15 × 6 = 90 in down. So in record 2 the restraint count drops from 2 to
  // 1 and the p-y count from 3 to 1, the spring and the second stiffness row are cut to end at
  // node 15, and the tieback at node 8 stays unchanged.
  const Variant v = with_node_count(kWall, 15);
  EXPECT_EQ(v.text,
            "Fixture\n"
            "1 1\t2\t0\t1\t1 1 1 1 1\n"
            "15 6\t10\t0.00001\t60\t12\n"
            "1\t15\t0\t0\n"
            "0\t10\t2\t1E9\n"
            "10\t15\t1\t2E9\n"
            "1\n"
            "1\t0\t2\t100\t0\t0\n"
            "1\n"
            "15\t15\t1\t1000\t0\n"
            "4\t0.5\t29000000\t10\t15\t8\t1000\n"
            "3\n"
            "0\t0\n"
            "60\t10\n"
            "90\t15\n"  // 10 + (90 - 60) / (180 - 60) * (30 - 10)
            "12\t2\t1\t1\n"
            "0\t0\n"
            "1\t-10\n"
            "0\t15\t2\n"
            "0\t1E9\n"
            "1000000\t1E9\n"  // the writer's 8-digit form of 1E6
            "0\n");
  // The comparison is exact, so the notes must come in the order the records appear in the file:
  // restraints, then loads, earth pressure and p-y curves.
  EXPECT_EQ(v.notes, (std::vector<std::string>{
                         "The restraint at the tip (node 20) moves with it.",
                         "The restraint at node 18 lies below the tip: dropped.",
                         "The concentrated load at nodes 16 to 20 lies below the tip: dropped.",
                         "The earth pressure given below the tip is dropped; it ends at the tip.",
                         "The p-y curve at node 16 lies below the tip: dropped.",
                         "The p-y curve at node 20 lies below the tip: dropped.",
                     }));
}

TEST(EmbedmentVariant, LongerWallCarriesTheTipStiffnessAndTipRestraintDown) {
  const Variant v = with_node_count(kWall, 30);
  std::string expected = kWall;
  // Each fragment is replaced at its first occurrence only; a fragment not found fails the test.
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  // Lengthening touches only what ends at the tip. The earth pressure still ends at 180 in, and
  // the curves and load below node 20 are kept.
  replace("20 6\t10", "30 6\t10");
  replace("1\t20\t0\t0\n", "1\t30\t0\t0\n");
  replace("10\t20\t1\t2E9", "10\t30\t1\t2E9");
  replace("1E6\t1E9", "1000000\t1E9");  // written in the writer's 8-digit form
  EXPECT_EQ(v.text, expected);
  // Nothing lies below a longer tip, so the tip restraint's move is the only note.
  EXPECT_EQ(v.notes, std::vector<std::string>{"The restraint at the tip (node 20) moves with it."});
}

TEST(EmbedmentVariant, TiebackBelowTheTipIsDroppedAndTheLastStiffnessRowMadeConstant) {
  // At 5 increments the tieback at node 8 and the second stiffness row go;
  // the first row interpolated towards it and becomes constant. With no
  // p-y curve left the code is 0 (the engine generates curves only at 2).
  const Variant v = with_node_count(kWall, 5);
  // At 5 nodes the tip is at 30 in. Record 2's counts fall to one restraint and one stiffness row,
  // and the p-y and tieback counts fall to 0.
  EXPECT_NE(v.text.find("1 1\t1\t0\t1\t0 0 1 1 0\n"), std::string::npos) << v.text;
  // The first stiffness row, from node 0 to 10 with code 2, now ends at node 5 with code 1.
  EXPECT_NE(v.text.find("\n0\t5\t1\t1E9\n"), std::string::npos) << v.text;
  // 29000000 appears only in the tieback's line, so its absence shows the tieback record is gone.
  EXPECT_EQ(v.text.find("29000000"), std::string::npos);
  EXPECT_NE(
      std::find(v.notes.begin(), v.notes.end(), "Tieback 1 (depth 4) lies below the tip: dropped."),
      v.notes.end());
}

// At the project's own node count every bundled example must come back byte for byte, with no
// notes.
TEST(EmbedmentVariant, OwnNodeCountGivesTheTextBackForEveryBundledExample) {
  for (const char* file : {"examples/cantilever-sheet-pile/cantilever.kv5d",
                           "examples/tied-back-soldier-pile/soldier-pile.kv5d",
                           "examples/three-stage-excavation/excavation.kv5d",
                           "examples/sheet-pile-sand-generated/sheet-pile-sand.kv5d",
                           "examples/tied-back-layered-trapezoidal/tied-back-layered.kv5d"}) {
    const std::string text = ReadFile(file);
    ASSERT_FALSE(text.empty()) << file;
    const WallGeometry wall = wall_geometry(text);
    const Variant v = with_node_count(text, wall.node_count);
    EXPECT_EQ(v.text, text) << file;
    EXPECT_TRUE(v.notes.empty()) << file;
  }
}

TEST(EmbedmentVariant, EveryStageOfAStagedFileGetsTheNewTip) {
  const std::string text = ReadFile("examples/three-stage-excavation/excavation.kv5d");
  const Variant v = with_node_count(text, 45);
  const WallGeometry wall = wall_geometry(v.text);
  EXPECT_EQ(wall.problems, 3);
  EXPECT_EQ(wall.node_count, 45);
  // The title line of the first stage is kept as it was.
  EXPECT_EQ(v.text.substr(0, v.text.find('\n')), text.substr(0, text.find('\n')));
  std::size_t walls = 0;
  // The search restarts one character past each match, so each stage's wall record is counted
  // once; 45 × 6 in appears in all three stages.
  for (std::size_t at = 0; (at = v.text.find("\n45 6\t", at)) != std::string::npos; ++at) ++walls;
  EXPECT_EQ(walls, 3u) << v.text;
  EXPECT_NE(v.text.find(" Stage No : 2\n"), std::string::npos);
  EXPECT_NE(v.text.find(" Stage No : 3\n"), std::string::npos);
  // The final "3" stays after rewriting, so the staged text still ends on its last stage.
  EXPECT_EQ(v.text.substr(v.text.size() - 2), "3\n");  // the last stage's terminator
}

TEST(EmbedmentVariant, LongTermEarthPressureEndsAtTheTipOnItsOwn) {
  // kWall followed by its long-term problem, whose earth pressure doubles.
  std::string text = kWall;
  // The first problem's final 0 becomes 9, so the copy appended after it is read as its long-term
  // problem; the count of two problems at the end confirms it.
  text.replace(text.size() - 2, 2, "9\n");
  std::string long_term = kWall;
  // The long-term copy doubles the pressures at 60 and 180 in; the replaced fragment is exactly 12
  // characters.
  long_term.replace(long_term.find("60\t10\n180\t30"), 12, "60\t20\n180\t60");
  text += long_term;
  const Variant v = with_node_count(text, 15);
  const std::size_t second = v.text.find("\nFixture\n");
  ASSERT_NE(second, std::string::npos) << v.text;
  // Each problem's earth pressure is cut at 90 in on its own, and the short-term points must come
  // before the second title.
  const std::size_t short_term = v.text.find("\n3\n0\t0\n60\t10\n90\t15\n");
  EXPECT_LT(short_term, second) << v.text;
  // 20 + (90 - 60) / (180 - 60) * (60 - 20)
  const std::size_t long_term_points = v.text.find("\n3\n0\t0\n60\t20\n90\t30\n");
  EXPECT_NE(long_term_points, std::string::npos) << v.text;
  EXPECT_GT(long_term_points, second);
  // The long-term problem keeps its 0 terminator.
  EXPECT_EQ(v.text.substr(v.text.size() - 2), "0\n");
  EXPECT_EQ(wall_geometry(v.text).problems, 2);
}

TEST(EmbedmentVariant, NumbersKeepTheirPointUnderADecimalCommaLocale) {
  const std::string point = with_node_count(kWall, 15).text;
  std::string comma;
  // The helper returns false when the decimal-comma locale cannot be set, and the test is then
  // skipped rather than failed.
  if (!test::in_decimal_comma_locale([&] { comma = with_node_count(kWall, 15).text; }))
    GTEST_SKIP() << "no de_DE.UTF-8 locale";
  // Numbers must still be written with a point while a decimal-comma locale is active.
  EXPECT_EQ(comma, point);
}

TEST(EmbedmentVariant, GeometryOfTheLastStage) {
  // The geometry is taken from the staged file's last stage; unit system 1 here means increments
  // in inches.
  const WallGeometry wall =
      wall_geometry(ReadFile("examples/three-stage-excavation/excavation.kv5d"));
  EXPECT_EQ(wall.problems, 3);
  EXPECT_EQ(wall.unit_system, 1);
  EXPECT_EQ(wall.node_count, 60);
  EXPECT_EQ(wall.increment_length, 6.0);
}

TEST(EmbedmentVariant, TextThatIsNotADataFileIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each error names the line and, where one is known, the item; a file cut short reports the line
  // after the last one.
  const Case cases[] = {
      {"Title\n1 0\t1\t0\t1\t1 0 1 0 0\n",
       "Error after Line 2, the end of the file\nMore values were expected. This file is either "
       "invalid or incomplete."},
      {"Title\n1 0\t1\n",
       "Error after Line 2, the end of the file\nMore values were expected. This file is either "
       "invalid or incomplete."},
      {"Title\n1 0\t1\t0\t1\t1 0 1 0 0\nsixty 6\t10\t0.00001\t144\t12\n",
       "Error on Line 3 Item 1\nAn integer was expected but not found."},
  };
  for (const Case& c : cases) {
    try {
      // Reaching ADD_FAILURE means no DesignError was thrown.
      with_node_count(c.text, 10);
      ADD_FAILURE() << c.text;
    } catch (const DesignError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace korvex::design
