// The checks before a run and their warnings.
#include "korvex/project/input_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "korvex/project/project_files.h"
#include "korvex/project/project_stages.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

struct CheckCase {
  std::string name;
  int node_count;
  // The first stiffness row has only its column 1 set, to 10; these two values go to columns 0 and
  // 1 of row index 1, which the warnings call row 2.
  int start, end;  // of the second stiffness row
  double slope;
  // In the case names, type 4 is sand, 5 is silt and 7 is rock.
  int layer2_type;      // the second of two layers; the first is clay
  // Compared with the slope only when the slope is positive and the layer type is compared at all;
  // 45 in the bottom row never trips the check.
  double friction;      // top row of the second layer (bottom row 45)
  // Expected text of the one warning dialog, matched whole.
  std::string warning;  // empty: the check passes
};

// ProjectTest supplies project, dialogs and tables(); the parameter supplies one CheckCase.
class InputChecksTest : public ProjectTest, public ::testing::WithParamInterface<CheckCase> {};

// Only one warning is ever shown. With start 90 and end 95 against 80 nodes, only the initial node
// is named, so that check runs before the end-node check.
TEST_P(InputChecksTest, WarnsAboutTheFirstFailure) {
  const CheckCase& c = GetParam();
  project.NodeCount = c.node_count;
  project.BackfillSlope = c.slope;
  TGridTable& stiffness = tables().PileSect();
  stiffness.SetRowCount(2);
  stiffness.Cell(1, 0).SetInteger(10);
  stiffness.Cell(0, 1).SetInteger(c.start);
  stiffness.Cell(1, 1).SetInteger(c.end);
  TGridTable& soil = tables().NewSoil();
  soil.SetRowCount(2);
  // A clay layer whose E50 column would hold a "friction angle" of 0.
  soil.Cell(kLayerTypeColumn, 0).SetInteger(2);
  soil.Cell(kLayerTypeColumn, 1).SetInteger(c.layer2_type);
  // Row 0 of the sub-table is the layer's top and row 1 its bottom; column 1 holds the friction
  // angle.
  TGridTable* params = soil.Cell(kLayerParametersColumn, 1).GetSubTable();
  // The guard skips any layer type whose parameter sub-table has no second column, so there is
  // nothing to set.
  if (params->ColumnCount() > 1) {
    params->Cell(1, 0).SetReal(c.friction);
    params->Cell(1, 1).SetReal(45);
  }

  // CheckInput returns true exactly when it shows no warning.
  EXPECT_EQ(CheckInput(project, dialogs), c.warning.empty());
  if (c.warning.empty()) {
    EXPECT_TRUE(dialogs.shown.empty());
  } else {
    // ASSERT rather than EXPECT, so shown[0] is never read from an empty list.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    EXPECT_EQ(dialogs.shown[0].text, c.warning);
  }
}

// The limits, by case: an end node equal to the node count (80) passes; a slope equal to the
// friction angle (30 against 30) passes, while 30 against 29 fails. For type 4 the numbers carry
// "deg.", and for type 5 they do not. A slope of 0 or below is never compared, even when -10
// exceeds -20.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputChecksTest,
    ::testing::Values(CheckCase{"EndNodeBeyondTheWall", 80, 0, 81, 0, 4, 30,
                                "End Node, 81 in row 2 of Wall Stiffness definition\n"
                                "is greater than number of nodes defined, 80.\n"
                                "Please check on Wall Properties Windows and Wall Stiffness Table"},
                      CheckCase{"OnlyTheInitialNodeIsNamed", 80, 90, 95, 40, 4, 30,
                                "Initial Node, 90 in row 2 of Wall Stiffness definition\n"
                                "is greater than number of nodes defined, 80.\n"
                                "Please check on Wall Properties Windows and Wall Stiffness Table"},
                      CheckCase{"NodesUpToTheTip", 80, 10, 80, 0, 4, 30, ""},
                      CheckCase{"SlopeEqualToFrictionPasses", 80, 10, 80, 30, 4, 30, ""},
                      CheckCase{"SandFlatterThanTheSlope", 80, 10, 80, 30, 4, 29,
                                "Slope of the Backfill: 30 deg.\n"
                                "is greater than friction angle, 29 deg.,\n"
                                "in layer 2\n"
                                "Please check on Wall Configuration and Soil Layers Windows"},
                      CheckCase{"SiltFlatterThanTheSlope", 80, 10, 80, 22.5, 5, 20.5,
                                "Slope of the Backfill: 22.5\n"
                                "is greater than friction angle, 20.5,\n"
                                "in layer 2\n"
                                "Please check Soil Layers"},
                      CheckCase{"NoSlopeNoComparison", 80, 10, 80, 0, 4, 5, ""},
                      CheckCase{"NegativeSlopeNoComparison", 80, 10, 80, -10, 4, -20, ""},
                      CheckCase{"RockIsNotCompared", 80, 10, 80, 30, 7, 1, ""}),
    [](const auto& p) { return p.param.name; });

using InputChecksTypedTest = ProjectTest;

// The text "30.1" kept in extended precision and std::stod("30.1") as a double may differ in the
// last bits; the check must not read that rounding as a slope steeper than the friction angle.
TEST_F(InputChecksTypedTest, AFrictionAngleTypedAsTheSlopePasses) {
  // The table keeps typed values in extended precision, the slope in double.
  TGridTable& soil = tables().NewSoil();
  soil.Cell(kLayerTypeColumn, 0).SetInteger(4);
  TGridTable* sand = soil.Cell(kLayerParametersColumn, 0).GetSubTable();
  // Three values, so that the check does not pass by one value's lucky rounding.
  for (const char* angle : {"30.1", "33.3", "28.7"}) {
    sand->Cell(1, 0).SetText(angle);
    project.BackfillSlope = std::stod(angle);
    EXPECT_TRUE(CheckInput(project, dialogs)) << angle;
  }
  // Checked once after the loop: no value raised a warning.
  EXPECT_TRUE(dialogs.shown.empty());
}

// An empty or plainly incomplete project: what is missing is named.
struct CompletenessCase {
  // Used as the test name suffix, so it must be a valid identifier.
  std::string name;
  std::function<void(TProgramData&)> change;  // applied to a complete project
  std::string warning;                        // its start; empty: the check passes
};

// Each case starts from MakeComplete and changes one thing, so a failing case has exactly one
// thing wrong.
class CompletenessTest : public ProjectTest,
                         public ::testing::WithParamInterface<CompletenessCase> {
 protected:
  // A wall of 10 ft (English), excavated to 8 ft, one sand layer to 20 ft,
  // generated curves.
  void MakeComplete() {
    // 10 nodes at 12 in each make the 120 in, or 10 ft, wall.
    project.NodeCount = 10;
    project.IncrementLength = 12;
    // 96 in is the 8 ft excavation; the soil depth below is in ft, and the warnings show both
    // values in ft.
    project.FreeHeight = 96;  // in
    project.GeneratePYCurves = true;
    TGridTable& stiffness = tables().PileSect();
    stiffness.SetRowCount(1);
    stiffness.Cell(1, 0).SetInteger(10);
    // Column 3 is the EI, which the completeness check needs above 0.
    stiffness.Cell(3, 0).SetReal(5e9);
    TGridTable& soil = tables().NewSoil();
    soil.SetRowCount(1);
    soil.Cell(kLayerTypeColumn, 0).SetInteger(4);
    soil.Cell(kLayerDepthColumn, 0).SetReal(20);  // ft
  }
};

TEST_P(CompletenessTest, NamesWhatIsMissing) {
  // The base project must pass before the change, so a warning can only come from the change.
  MakeComplete();
  GetParam().change(project);
  const std::string& warning = GetParam().warning;
  EXPECT_EQ(CheckProjectIsComplete(project, dialogs), warning.empty());
  if (warning.empty()) {
    // The streamed text is evaluated only when the expectation fails, and then shown[0] exists.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
  } else {
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    // Only the start of the text is compared, because warnings such as the stiffness one go on
    // past the part given.
    EXPECT_EQ(dialogs.shown[0].text.substr(0, warning.size()), warning);
  }
}

// Clears all five sources of support; several cases then switch just one back on.
const auto kNoSupport = [](TProgramData& p) {
  p.GeneratePYCurves = false;
  p.ApplyExternalPYCurves = false;
  p.ApplyLateralSprings = false;
  p.ApplyTiebacks = false;
  p.ApplyRestraints = false;
};

// The soil must end strictly below the excavation: a layer ending at 8 ft against 96 in (8 ft)
// fails. In SI, a 2 m layer against a 2.5 m excavation fails too, and the message uses m.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletenessTest,
    ::testing::Values(
        CompletenessCase{"Complete", [](TProgramData&) {}, ""},
        CompletenessCase{"NoStiffnessRow",
                         [](TProgramData& p) { p.Tables().PileSect().SetRowCount(0); },
                         "The wall has no flexural stiffness: no row of the Wall Stiffness table "
                         "gives an EI above 0.\n"},
        CompletenessCase{"ZeroEI",
                         [](TProgramData& p) { p.Tables().PileSect().Cell(3, 0).SetReal(0); },
                         "The wall has no flexural stiffness"},
        CompletenessCase{"StiffnessFromMomentEICurvesOnly",
                         [](TProgramData& p) {
                           // A zero EI is accepted here because M-EI curves are applied and have a
                           // row.
                           p.Tables().PileSect().Cell(3, 0).SetReal(0);
                           p.ApplyMEICurves = true;
                           p.Tables().MEICurves2().SetRowCount(1);
                         },
                         ""},
        CompletenessCase{
            "SoilEndsAtTheExcavation",
            [](TProgramData& p) { p.Tables().NewSoil().Cell(kLayerDepthColumn, 0).SetReal(8); },
            "No soil lies below the excavation: the deepest layer of the Soil Layers "
            "table ends at depth 8 ft, the excavation level is at 8 ft.\n"},
        CompletenessCase{"SoilInSIMetres",
                         [](TProgramData& p) {
                           // Unit system 2 is the one whose warning uses metres.
                           p.SetUnitSystem(2);
                           p.FreeHeight = 2.5;  // m
                           p.Tables().NewSoil().Cell(kLayerDepthColumn, 0).SetReal(2);
                         },
                         "No soil lies below the excavation: the deepest layer of the Soil Layers "
                         "table ends at depth 2 m, the excavation level is at 2.5 m.\n"},
        CompletenessCase{"LongTermSoilShallow",
                         [](TProgramData& p) {
                           // Once long-term analysis is on, the long-term soil table is checked as
                           // well, even while the short-term layer reaches 20 ft.
                           p.LongTermAnalysis = true;
                           TGridTable& layers = p.Tables().LongSoil();
                           layers.SetRowCount(1);
                           layers.Cell(kLayerDepthColumn, 0).SetReal(5);
                         },
                         "No soil lies below the excavation: the deepest layer of the Soil Layers "
                         "(Long-Term) table ends at depth 5 ft"},
        CompletenessCase{"NoSoilNeededWithoutGeneratedCurves",
                         [](TProgramData& p) {
                           // Without generated p-y curves, the soil depth is not checked at all;
                           // restraints keep the wall supported, so a depth of 0 passes.
                           p.GeneratePYCurves = false;
                           p.ApplyRestraints = true;
                           p.Tables().NewSoil().Cell(kLayerDepthColumn, 0).SetReal(0);
                         },
                         ""},
        CompletenessCase{"NothingSupportsTheWall", kNoSupport,
                         "Nothing supports the wall: there are no p-y curves (generated or "
                         "external), no lateral springs, no tiebacks and no restraints.\n"},
        CompletenessCase{"ExternalCurvesSwitchedOnButNone",
                         [](TProgramData& p) {
                           // The external p-y curves flag alone does not count as support when its
                           // table has no rows.
                           kNoSupport(p);
                           p.ApplyExternalPYCurves = true;
                           p.Tables().PYCurves2().SetRowCount(0);
                         },
                         "Nothing supports the wall"},
        CompletenessCase{"TiebacksAlone",
                         [](TProgramData& p) {
                           // One tieback row is enough support on its own.
                           kNoSupport(p);
                           p.ApplyTiebacks = true;
                           p.Tables().TiebackTable1().SetRowCount(1);
                         },
                         ""},
        CompletenessCase{"SpringsAlone",
                         [](TProgramData& p) {
                           kNoSupport(p);
                           p.ApplyLateralSprings = true;
                           // The lateral springs are read from the SoilStrength table; one row
                           // suffices.
                           p.Tables().SoilStrength().SetRowCount(1);
                         },
                         ""}),
    [](const auto& p) { return p.param.name; });

// Every stage of a staged project is checked, not only the one shown.
TEST_F(ProjectTest, AStagedProjectIsCheckedStageByStage) {
  // The example is copied into the test folder so that the edits and stage switches do not touch
  // the source tree.
  fs::copy_file(kSourceDir / "examples" / "three-stage-excavation" / "excavation.kv5d",
                Path("staged.kv5d"));
  OpenProject(project, Path("staged.kv5d"), FileVersion::k2015, dialogs);
  // Every stage of the example passes as shipped.
  EXPECT_TRUE(CheckProjectIsComplete(project, dialogs));
  SwitchStage(project, 3, dialogs);
  // Only stage 3's stiffness table loses its EI; stage 1 stays complete.
  tables().PileSect().Cell(3, 0).SetReal(0);
  SwitchStage(project, 1, dialogs);
  // The check fails even while stage 1 is the current one, so it walks all stages.
  EXPECT_FALSE(CheckProjectIsComplete(project, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The warning starts with the name of the failing stage.
  EXPECT_EQ(dialogs.shown[0].text.rfind("Stage 3: The wall has no flexural stiffness", 0), 0u)
      << dialogs.shown[0].text;
  // The current stage is restored after the stages are walked.
  EXPECT_EQ(project.CurrentStage, 1);
}

}  // namespace
}  // namespace korvex::project::testing
