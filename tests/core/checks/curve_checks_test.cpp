// The checks of the user curves before a run: refusals stop the run with a
// warning naming the set and the point; doubtful p-y curves ask whether to
// run anyway (the program's way with the findings, ConfirmRun).
#include "korvex/checks/curve_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvex/checks/input_checks.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using Points = std::vector<std::pair<const char*, const char*>>;

class CurveChecksTest : public ProjectTest {
 protected:
  // PYSet writes one set into row `row` of the External p-y Curves table: the node in column 0,
  // "1" in column 2, the y-multiplier in column 3 and the points in the subtable of column 1. It
  // also switches ApplyExternalPYCurves on, because the checks pass over a table the project does
  // not apply.
  void PYSet(int row, const char* node, const Points& points, const char* y_multiplier = "1") {
    TGridTable& sets = tables().ExternalPYCurves();
    // The table only grows, so writing row 1 keeps row 0. A test that reuses the fixture must set
    // the row count back to 0 itself to drop older sets.
    if (sets.RowCount() <= row) sets.SetRowCount(row + 1);
    sets.Cell(0, row).SetText(node);
    sets.Cell(2, row).SetText("1");
    sets.Cell(3, row).SetText(y_multiplier);
    Fill(*sets.Cell(1, row).GetSubTable(), points);
    project.ApplyExternalPYCurves = true;
  }
  // Every moment-EI curve written here spans nodes 0 to 60, which the refusal text reports as
  // "(nodes 0 to 60)". Like PYSet, it switches the matching Apply flag on.
  void MEICurve(int row, const Points& points) {
    TGridTable& mei = tables().MEICurves();
    if (mei.RowCount() <= row) mei.SetRowCount(row + 1);
    mei.Cell(0, row).SetText("0");
    mei.Cell(1, row).SetText("60");
    Fill(*mei.Cell(2, row).GetSubTable(), points);
    project.ApplyMEICurves = true;
  }
  // Fill sets the row count to the number of points before writing them, so points left from an
  // earlier curve in the same subtable are dropped. Column 0 takes the first value of each pair
  // (y, or the moment) and column 1 the second (p, or EI).
  static void Fill(TGridTable& t, const Points& points) {
    t.SetRowCount(static_cast<int>(points.size()));
    for (int r = 0; r < t.RowCount(); ++r) {
      t.Cell(0, r).SetText(points[static_cast<std::size_t>(r)].first);
      t.Cell(1, r).SetText(points[static_cast<std::size_t>(r)].second);
    }
  }
};

// kGood is a resisting curve the checks accept: y rises from -0.1 to 0.1 while p falls from 50 to
// -50, so p always has the opposite sign to y.
const Points kGood = {{"-0.1", "50"}, {"0", "0"}, {"0.1", "-50"}};

// A curve with an offset at y = 0 (p is 30 there) and a moment-EI curve with rising moment and
// falling EI are both accepted. ConfirmRun then returns true without showing any dialog.
TEST_F(CurveChecksTest, SoundCurvesPassWithoutAWord) {
  PYSet(0, "36", kGood);
  PYSet(1, "40", {{"-0.1", "80"}, {"0", "30"}, {"0.1", "-20"}});  // at-rest offset
  MEICurve(0, {{"0", "1e5"}, {"100", "9e4"}});
  EXPECT_TRUE(ConfirmRun(InputChecks(project), dialogs));
  EXPECT_TRUE(dialogs.shown.empty());
}

// Row 0 always holds kGood, so the refused curve sits in row 1 and the message calls it "set 2",
// numbering sets and points from 1. For the moment-EI cases it is curve 1, the only row of its
// table.
TEST_F(CurveChecksTest, RefusedCurvesNameTheSetAndThePoint) {
  struct Case {
    const char* name;
    // true puts the points into a p-y set; false puts them into a moment-EI curve, and the
    // y-multiplier is then unused.
    bool py;
    Points points;
    const char* y_multiplier;
    std::string warning;
  } cases[] = {
      {"folded p-y curve",
       true,
       {{"-0.2", "80"}, {"-0.05", "20"}, {"-0.3", "90"}, {"0.1", "-50"}},
       "1",
       "p-y curve set 2 (node 40), point 3:\nthe deflection y, -0.3, is not greater than -0.05 "
       "of point 2.\nThe points of a p-y curve go in increasing deflection; out of order the "
       "curve folds back.\nPlease check the External p-y Curves table."},
      // A negative y-multiplier turns the order the engine sees.
      {"reversed by its multiplier", true, kGood, "-1",
       "p-y curve set 2 (node 40), point 2:\nthe deflection y, 0, times the y-multiplier of the "
       "set, -1, is not greater than -0.1 of point 1.\nThe points of a p-y curve go in increasing "
       "deflection; out of order the curve "
       "folds back.\nPlease check the External p-y Curves table."},
      {"moments out of order",
       false,
       {{"0", "1e5"}, {"200", "9e4"}, {"100", "8e4"}},
       "1",
       "Moment-EI curve 1 (nodes 0 to 60), point 3:\nthe bending moment, 100, is not greater "
       "than 200 of point 2.\nThe points of a moment-EI curve go in increasing moment; out of "
       "order the curve folds back.\nPlease check the Nonlinear Moment vs EI Curves table."},
      // A negative EI is refused as it is typed; 0 is not.
      {"EI not positive",
       false,
       {{"0", "1e5"}, {"200", "0"}},
       "1",
       "Moment-EI curve 1 (nodes 0 to 60), point 2:\nthe flexural rigidity EI, 0, is not "
       "positive.\nPlease check the Nonlinear Moment vs EI Curves table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied and the recorded dialogs cleared, so each case starts alone. Without
    // this, the curves of the previous case would stay, because PYSet and MEICurve only grow the
    // tables.
    tables().ExternalPYCurves().SetRowCount(0);
    tables().MEICurves().SetRowCount(0);
    dialogs.shown.clear();
    PYSet(0, "36", kGood);
    if (c.py)
      PYSet(1, "40", c.points, c.y_multiplier);
    else
      MEICurve(0, c.points);
    // Doubts elsewhere are not asked about once a curve is refused.
    EXPECT_FALSE(ConfirmRun(InputChecks(project), dialogs));
    // Exactly one dialog is shown, the refusal warning. No question follows for doubts, even
    // though the refusal stops the run.
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    EXPECT_EQ(dialogs.shown[0].text, c.warning);
  }
}

// Two doubts are collected into a single question, in set order. Set 1 has p with the same sign as
// y. Set 2 has y only between 0.01 and 0.1, so it never reaches y = 0 from the negative side.
TEST_F(CurveChecksTest, DoubtfulCurvesAskWhetherToRun) {
  PYSet(0, "36", {{"-0.1", "-50"}, {"0", "0"}, {"0.1", "50"}});  // p with the sign of y
  PYSet(1, "40", {{"0.01", "-5"}, {"0.1", "-50"}});              // excavation side only
  const std::string question =
      "Some p-y curves may not be what was meant:\n\n"
      "- p-y curve set 1 (node 36): the soil resistance p grows with the deflection from point 1 "
      "to point 2, so the curve pushes the wall there rather than resisting it (p takes the "
      "opposite sign to y).\n"
      "- p-y curve set 2 (node 40): its points do not reach y = 0 from both sides (y from 0.01 to "
      "0.1).\n\n"
      "A resisting p-y curve runs through increasing deflection y with p of the opposite sign "
      "(p > 0 towards the backfill, p < 0 towards the excavation); an offset at y = 0 is "
      "allowed.\n\nRun the analysis anyway?";
  // The same question is asked for each answer. ConfirmRun returns the answer itself: false for
  // kNo and true for kYes.
  for (const Answer answer : {Answer::kNo, Answer::kYes}) {
    dialogs.shown.clear();
    dialogs.answers = {answer};
    EXPECT_EQ(ConfirmRun(InputChecks(project), dialogs), answer == Answer::kYes);
    ASSERT_EQ(dialogs.shown.size(), 1U);
    EXPECT_EQ(dialogs.shown[0].kind, "question");
    EXPECT_EQ(dialogs.shown[0].text, question);
  }
}

// Many doubtful curves: the first four are listed, then how many more.
TEST_F(CurveChecksTest, ALongListOfDoubtsIsCut) {
  // Six sets on nodes 30 to 35 all have y on one side only, which makes six doubts.
  for (int r = 0; r < 6; ++r)
    PYSet(r, std::to_string(30 + r).c_str(), {{"0.01", "-5"}, {"0.1", "-50"}});
  // CurveChecks is called alone here, not InputChecks. With no answer queued in dialogs, the test
  // expects ConfirmRun to return false.
  EXPECT_FALSE(ConfirmRun(CurveChecks(project), dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1U);
  const std::string& text = dialogs.shown[0].text;
  EXPECT_NE(text.find("- p-y curve set 4 (node 33)"), std::string::npos) << text;
  // Sets 1 to 4 (nodes 30 to 33) are listed. Set 5 is missing because it falls past the cut, and
  // sets 5 and 6 are counted as "2 more".
  EXPECT_EQ(text.find("set 5"), std::string::npos) << text;
  EXPECT_NE(text.find("\n- and 2 more of the same kinds.\n\n"), std::string::npos) << text;
}

TEST_F(CurveChecksTest, CurvesTheProjectDoesNotApplyAreNotChecked) {
  PYSet(0, "36", {{"0.1", "0"}, {"-0.1", "0"}});
  MEICurve(0, {{"0", "0"}, {"-1", "0"}});
  // These flags are switched off after the helpers, which switched them on. The folded p-y set and
  // the moment-EI curve with EI 0 and a falling moment would otherwise be refused.
  project.ApplyExternalPYCurves = false;
  project.ApplyMEICurves = false;
  EXPECT_TRUE(ConfirmRun(CurveChecks(project), dialogs));
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace korvex::project::testing
