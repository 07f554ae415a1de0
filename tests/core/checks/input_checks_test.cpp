// The checks before a run: their findings, and the program's warnings.
#include "korvex/checks/input_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/files/project_files.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

// CheckCase holds the parameters for WarnsAboutTheFirstFailure. The node count and the second
// stiffness row exercise the node-range check. The slope, the type of layer 2 and its friction
// angle exercise the slope check.
struct CheckCase {
  std::string name;
  int node_count;
  // These go into columns 0 and 1 of row 1; row 0 of the table ends at node 10.
  int start, end;  // of the second stiffness row
  double slope;
  int layer2_type;      // the second of two layers; the first is clay
  double friction;      // top row of the second layer (bottom row 45)
  std::string warning;  // empty: the check passes
};

class InputChecksTest : public ProjectTest, public ::testing::WithParamInterface<CheckCase> {};

// Only the first failure is reported. In OnlyTheInitialNodeIsNamed, the start 90 and end 95 both
// exceed 80 nodes, and the slope of 40 exceeds the friction of 30. Yet the warning names only the
// Initial Node.
TEST_P(InputChecksTest, WarnsAboutTheFirstFailure) {
  const CheckCase& c = GetParam();
  project.NodeCount = c.node_count;
  project.BackfillSlope = c.slope;
  TGridTable& stiffness = tables().WallStiffness();
  stiffness.SetRowCount(2);
  // Only the end node (column 1) of row 0 is set. Its start node keeps the table's default.
  stiffness.Cell(1, 0).SetInteger(10);
  stiffness.Cell(0, 1).SetInteger(c.start);
  stiffness.Cell(1, 1).SetInteger(c.end);
  TGridTable& soil = tables().SoilLayers();
  soil.SetRowCount(2);
  // A clay layer whose E50 column would hold a "friction angle" of 0.
  soil.Cell(kLayerTypeColumn, 0).SetInteger(2);
  soil.Cell(kLayerTypeColumn, 1).SetInteger(c.layer2_type);
  TGridTable* params = soil.Cell(kLayerParametersColumn, 1).GetSubTable();
  // The friction angle is written only where the parameter subtable of the chosen layer type has a
  // second column. In SandFlatterThanTheSlope, the warning reports the top-row angle of 29, not
  // the 45 of the bottom row.
  if (params->ColumnCount() > 1) {
    params->Cell(1, 0).SetReal(c.friction);
    params->Cell(1, 1).SetReal(45);
  }

  // ConfirmRun returns true exactly when no warning is expected.
  EXPECT_EQ(ConfirmRun(InputChecks(project), dialogs), c.warning.empty());
  if (c.warning.empty()) {
    EXPECT_TRUE(dialogs.shown.empty());
  } else {
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    EXPECT_EQ(dialogs.shown[0].text, c.warning);
  }
}

// NodesUpToTheTip shows that an end node equal to the node count (80) is accepted, while 81 is
// refused. Slope 30 against friction 30 passes, so only a slope strictly greater than the angle
// fails. The type-5 (silt) message drops "deg." and asks to check Soil Layers. No comparison is
// made for a slope of 0 or below, nor for type 7 (rock), even with a friction of 1 under a slope
// of 30.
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

TEST_F(InputChecksTypedTest, AFrictionAngleTypedAsTheSlopePasses) {
  // The table keeps typed values in extended precision, the slope in double.
  TGridTable& soil = tables().SoilLayers();
  soil.Cell(kLayerTypeColumn, 0).SetInteger(4);
  TGridTable* sand = soil.Cell(kLayerParametersColumn, 0).GetSubTable();
  for (const char* angle : {"30.1", "33.3", "28.7"}) {
    sand->Cell(1, 0).SetText(angle);
    project.BackfillSlope = std::stod(angle);
    EXPECT_TRUE(ConfirmRun(InputChecks(project), dialogs)) << angle;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// An empty or plainly incomplete project: what is missing is named.
struct CompletenessCase {
  std::string name;
  // change is applied after MakeComplete, so each case states only how it differs from the
  // complete project.
  std::function<void(TProgramData&)> change;  // applied to a complete project
  // Only the start of the shown text is compared, so one case can match several fuller messages.
  std::string warning;                        // its start; empty: the check passes
};

class CompletenessTest : public ProjectTest,
                         public ::testing::WithParamInterface<CompletenessCase> {
 protected:
  // A wall of 10 ft (English), excavated to 8 ft, one sand layer to 20 ft,
  // generated curves.
  void MakeComplete() {
    // The wall has 10 increments of 12 in, which is 10 ft, and is excavated to 96 in, which is 8
    // ft. Stiffness row 0 ends at node 10 with an EI of 5e9 in column 3, and one type-4 layer
    // reaches 20 ft, below the 8 ft excavation.
    project.NodeCount = 10;
    project.IncrementLength = 12;
    project.FreeHeight = 96;  // in
    project.GeneratePYCurves = true;
    TGridTable& stiffness = tables().WallStiffness();
    stiffness.SetRowCount(1);
    stiffness.Cell(1, 0).SetInteger(10);
    stiffness.Cell(3, 0).SetReal(5e9);
    TGridTable& soil = tables().SoilLayers();
    soil.SetRowCount(1);
    soil.Cell(kLayerTypeColumn, 0).SetInteger(4);
    soil.Cell(kLayerDepthColumn, 0).SetReal(20);  // ft
  }
};

TEST_P(CompletenessTest, NamesWhatIsMissing) {
  MakeComplete();
  GetParam().change(project);
  const std::string& warning = GetParam().warning;
  EXPECT_EQ(ConfirmRun(CompletenessChecks(project), dialogs), warning.empty());
  if (warning.empty()) {
    // gtest evaluates the streamed text only when the expectation fails, that is, when shown is
    // not empty. So shown[0] is read only when it exists.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
  } else {
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "warning");
    // The test compares only the first warning.size() characters.
    EXPECT_EQ(dialogs.shown[0].text.substr(0, warning.size()), warning);
  }
}

// kNoSupport switches off each source of support the completeness check counts. ApplyMEICurves is
// left untouched, since it gives stiffness, not support.
const auto kNoSupport = [](TProgramData& p) {
  p.GeneratePYCurves = false;
  p.ApplyExternalPYCurves = false;
  p.ApplyLateralSprings = false;
  p.ApplyTiebacks = false;
  p.ApplyRestraints = false;
};

// An empty stiffness table and an EI of 0 give the same refusal, because the table needs an EI
// above 0. A layer ending at 8 ft, level with the 8 ft excavation, is refused, so the soil must
// reach strictly below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletenessTest,
    ::testing::Values(
        CompletenessCase{"Complete", [](TProgramData&) {}, ""},
        CompletenessCase{"NoStiffnessRow",
                         [](TProgramData& p) { p.Tables().WallStiffness().SetRowCount(0); },
                         "The wall has no flexural stiffness: no row of the Wall Stiffness table "
                         "gives an EI above 0.\n"},
        CompletenessCase{"ZeroEI",
                         [](TProgramData& p) { p.Tables().WallStiffness().Cell(3, 0).SetReal(0); },
                         "The wall has no flexural stiffness"},
        CompletenessCase{"StiffnessFromMomentEICurvesOnly",
                         [](TProgramData& p) {
                           // An EI of 0 passes once moment-EI curves are applied. A single row,
                           // with no points filled in, is enough for this check.
                           p.Tables().WallStiffness().Cell(3, 0).SetReal(0);
                           p.ApplyMEICurves = true;
                           p.Tables().MEICurves().SetRowCount(1);
                         },
                         ""},
        CompletenessCase{
            "SoilEndsAtTheExcavation",
            [](TProgramData& p) { p.Tables().SoilLayers().Cell(kLayerDepthColumn, 0).SetReal(8); },
            "No soil lies below the excavation: the deepest layer of the Soil Layers "
            "table ends at depth 8 ft, the excavation level is at 8 ft.\n"},
        CompletenessCase{"SoilInSIMetres",
                         [](TProgramData& p) {
                           // After SetUnitSystem(2), the message reports lengths in m. FreeHeight
                           // is then given in metres: 2.5 m, below the 2 m soil.
                           p.SetUnitSystem(2);
                           p.FreeHeight = 2.5;  // m
                           p.Tables().SoilLayers().Cell(kLayerDepthColumn, 0).SetReal(2);
                         },
                         "No soil lies below the excavation: the deepest layer of the Soil Layers "
                         "table ends at depth 2 m, the excavation level is at 2.5 m.\n"},
        CompletenessCase{"LongTermSoilShallow",
                         [](TProgramData& p) {
                           // The long-term table is checked on its own. Its 5 ft layer is refused
                           // even though the main table reaches 20 ft, and the message names the
                           // "(Long-Term)" table.
                           p.LongTermAnalysis = true;
                           TGridTable& layers = p.Tables().LongTermSoilLayers();
                           layers.SetRowCount(1);
                           layers.Cell(kLayerDepthColumn, 0).SetReal(5);
                         },
                         "No soil lies below the excavation: the deepest layer of the Soil Layers "
                         "(Long-Term) table ends at depth 5 ft"},
        CompletenessCase{"NoSoilNeededWithoutGeneratedCurves",
                         [](TProgramData& p) {
                           // With curves not generated, the soil depth is not compared, even at 0.
                           // The restraints alone support the wall.
                           p.GeneratePYCurves = false;
                           p.ApplyRestraints = true;
                           p.Tables().SoilLayers().Cell(kLayerDepthColumn, 0).SetReal(0);
                         },
                         ""},
        CompletenessCase{"NothingSupportsTheWall", kNoSupport,
                         "Nothing supports the wall: there are no p-y curves (generated or "
                         "external), no lateral springs, no tiebacks and no restraints.\n"},
        CompletenessCase{"ExternalCurvesSwitchedOnButNone",
                         [](TProgramData& p) {
                           // The flag is on but the table is empty, so the check still finds
                           // nothing that supports the wall.
                           kNoSupport(p);
                           p.ApplyExternalPYCurves = true;
                           p.Tables().ExternalPYCurves().SetRowCount(0);
                         },
                         "Nothing supports the wall"},
        CompletenessCase{"TiebacksAlone",
                         [](TProgramData& p) {
                           // The flag plus one row is enough, even though the row's cells are left
                           // unfilled. SpringsAlone below does the same for springs.
                           kNoSupport(p);
                           p.ApplyTiebacks = true;
                           p.Tables().Tiebacks().SetRowCount(1);
                         },
                         ""},
        CompletenessCase{"SpringsAlone",
                         [](TProgramData& p) {
                           kNoSupport(p);
                           p.ApplyLateralSprings = true;
                           p.Tables().Springs().SetRowCount(1);
                         },
                         ""}),
    [](const auto& p) { return p.param.name; });

// Every stage of a staged project is checked, not only the one shown: the
// checks read the data text the engine analyses.
TEST_F(ProjectTest, AStagedProjectIsCheckedStageByStage) {
  // The example is opened as a 2015 file, and stage 3 is edited through the document. The checks
  // read doc.DataText(), which holds every stage, so a fault in stage 3 is found while stage 1 is
  // shown.
  ProjectDocument doc(tables());
  doc.Open((kSourceDir / "examples" / "three-stage-excavation" / "excavation.kv5d").string(),
           FileVersion::k2015, dialogs);
  // RunChecks is given a separate TProgramData built on blank tables. This leaves the document's
  // data untouched, and the last line confirms that stage 1 is still current.
  const auto blank = tables().Blank();
  TProgramData scratch(*blank);
  EXPECT_EQ(RunChecks(scratch, doc.DataText()), std::vector<RunCheck>{});
  doc.ShowStage(3);
  // Column 3 of row 0 is the EI, and "0" removes the wall's only stiffness in stage 3.
  doc.SetCell(tables().WallStiffness(), 3, 0, "0");
  doc.ShowStage(1);
  const std::vector<RunCheck> checks = RunChecks(scratch, doc.DataText());
  ASSERT_EQ(checks.size(), 1u);
  // The finding carries its stage number, and its text starts with "Stage 3: ". ConfirmRun shows
  // that same text as the warning.
  EXPECT_EQ(checks[0].stage, 3);
  EXPECT_EQ(checks[0].text.rfind("Stage 3: The wall has no flexural stiffness", 0), 0u)
      << checks[0].text;
  EXPECT_FALSE(ConfirmRun(checks, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, checks[0].text);
  EXPECT_EQ(doc.Data().CurrentStage, 1);
}

// Every node of the wall needs a stiffness: the engine takes EI 0 where no
// row of the table (nor a moment-EI curve) reaches.
struct CoverageCase {
  std::string name;
  int node_count;
  // Mode 1 covers its own nodes. Mode 2 runs from its first node to the last node of the next row.
  std::vector<std::array<int, 3>> rows;  // from node, to node, mode
  bool mei_curve_61_to_120;              // applied
  std::string refusal;                   // empty: every node covered
};

class StiffnessCoverageTest : public ProjectTest,
                              public ::testing::WithParamInterface<CoverageCase> {};

// Each row gets an EI of 5.336e9. When the case asks for it, a moment-EI curve over nodes 61 to
// 120 is added with two points: moment 0 at EI 5e9 and moment 1e6 at EI 4e9. A gap must produce
// exactly one finding, of kind kRefusal.
TEST_P(StiffnessCoverageTest, NamesTheFirstNodesWithoutStiffness) {
  const CoverageCase& c = GetParam();
  project.NodeCount = c.node_count;
  TGridTable& stiffness = tables().WallStiffness();
  stiffness.SetRowCount(static_cast<int>(c.rows.size()));
  for (int r = 0; r < stiffness.RowCount(); ++r) {
    const auto& row = c.rows[static_cast<std::size_t>(r)];
    stiffness.Cell(0, r).SetInteger(row[0]);
    stiffness.Cell(1, r).SetInteger(row[1]);
    stiffness.Cell(2, r).SetInteger(row[2]);
    stiffness.Cell(3, r).SetReal(5.336e9);
  }
  if (c.mei_curve_61_to_120) {
    project.ApplyMEICurves = true;
    TGridTable& mei = tables().MEICurves();
    mei.SetRowCount(1);
    mei.Cell(0, 0).SetInteger(61);
    mei.Cell(1, 0).SetInteger(120);
    TGridTable& points = *mei.Cell(2, 0).GetSubTable();
    points.SetRowCount(2);
    points.Cell(0, 0).SetReal(0);
    points.Cell(1, 0).SetReal(5e9);
    points.Cell(0, 1).SetReal(1e6);
    points.Cell(1, 1).SetReal(4e9);
  }
  const std::vector<RunCheck> checks = InputChecks(project);
  if (c.refusal.empty()) {
    EXPECT_EQ(checks, std::vector<RunCheck>{});
  } else {
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].kind, RunCheck::Kind::kRefusal);
    EXPECT_EQ(checks[0].text, c.refusal);
  }
}

// A gap spanning several nodes is named as a range, such as "nodes 61 to 120". A single node is
// named alone, as "node 31" between rows ending at 30 and starting at 32. Rows that share node 30
// leave no gap. Row {0,5,2} reaches node 60 through the next row, but {10,20,2} still leaves nodes
// 0 to 9 bare. A mode-2 last row covers up to its own end.
INSTANTIATE_TEST_SUITE_P(
    Cases, StiffnessCoverageTest,
    ::testing::Values(
        // The example wall cut into twice as many increments, its table left
        // at the old 60 nodes.
        CoverageCase{"TableOfTheShorterWall",
                     120,
                     {{0, 60, 1}},
                     false,
                     "No row of the Wall Stiffness definition covers nodes 61 to 120 of the wall "
                     "(nodes 0 to 120):\nthe analysis would take the flexural rigidity there as "
                     "0.\nPlease check on Wall Properties Windows and Wall Stiffness Table"},
        CoverageCase{"OneNodeBetweenRows",
                     60,
                     {{0, 30, 1}, {32, 60, 1}},
                     false,
                     "No row of the Wall Stiffness definition covers node 31 of the wall (nodes 0 "
                     "to 60):\nthe analysis would take the flexural rigidity there as 0.\nPlease "
                     "check on Wall Properties Windows and Wall Stiffness Table"},
        CoverageCase{"RowsMeetAtANode", 60, {{0, 30, 1}, {30, 60, 1}}, false, ""},
        // Mode 2 spreads from its first node to the last node of the next
        // row, whatever its own last node says.
        CoverageCase{"InterpolatedToTheNextRow", 60, {{0, 5, 2}, {50, 60, 1}}, false, ""},
        CoverageCase{
            "InterpolatedRowsInARow", 60, {{0, 0, 2}, {20, 20, 2}, {60, 60, 1}}, false, ""},
        CoverageCase{"InterpolationStartsAtItsFirstNode",
                     60,
                     {{10, 20, 2}, {40, 60, 1}},
                     false,
                     "No row of the Wall Stiffness definition covers nodes 0 to 9 of the wall "
                     "(nodes 0 to 60):\nthe analysis would take the flexural rigidity there as "
                     "0.\nPlease check on Wall Properties Windows and Wall Stiffness Table"},
        // The last row is written with mode 1.
        CoverageCase{"LastRowInterpolating", 60, {{0, 60, 2}}, false, ""},
        CoverageCase{"MomentEICurveCoversTheRest", 120, {{0, 60, 1}}, true, ""}),
    [](const auto& p) { return p.param.name; });

// The checks of a data file's text: every problem the engine would analyse.
TEST_F(ProjectTest, RunChecksReadTheDataText) {
  // The unmodified example gives no finding.
  const std::string example =
      ReadText(kSourceDir / "examples" / "cantilever-sheet-pile" / "cantilever.kv5d");
  const auto blank = tables().Blank();
  TProgramData scratch(*blank);
  EXPECT_EQ(RunChecks(scratch, example), std::vector<RunCheck>{});
  // 120 increments of half the length: the table still ends at node 60.
  std::string finer = example;
  // The line "60 6" becomes "120 3", which gives twice the increments at half the length. Its
  // stiffness row still ends at node 60, so nodes 61 to 120 are bare. If the example lacks that
  // text, find returns npos and replace throws.
  finer.replace(finer.find("\n60 6\t"), 7, "\n120 3\t");
  const std::vector<RunCheck> checks = RunChecks(scratch, finer);
  ASSERT_EQ(checks.size(), 1u);
  // A file without stages reports its finding as stage 0.
  EXPECT_EQ(checks[0].stage, 0);
  EXPECT_EQ(checks[0].text.rfind("No row of the Wall Stiffness definition covers nodes 61 to "
                                 "120 of the wall (nodes 0 to 120)",
                                 0),
            0u)
      << checks[0].text;
  // Text the project reader cannot read is left to the engine.
  EXPECT_EQ(RunChecks(scratch, "Not a data file at all.\n"), std::vector<RunCheck>{});
}

// The slope is compared with the long-term layers too when they are
// analysed; the doubts of a curve come as doubts, the program asks once.
TEST_F(ProjectTest, LongTermLayersAndDoubtsAreFindings) {
  // The main soil table keeps the fixture's defaults, so the only finding comes from the long-term
  // layer. That layer has type 4 and friction 25, below the slope of 30.
  project.BackfillSlope = 30;
  project.LongTermAnalysis = true;
  TGridTable& layers = tables().LongTermSoilLayers();
  layers.SetRowCount(1);
  layers.Cell(kLayerTypeColumn, 0).SetInteger(4);
  layers.Cell(kLayerParametersColumn, 0).GetSubTable()->Cell(1, 0).SetReal(25);
  // The second argument is the stage number. It prefixes the text with "Stage 2: ", and the
  // message names the layer as "layer 1 of the Soil Layers (Long-Term)".
  std::vector<RunCheck> checks = InputChecks(project, 2);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].text,
            "Stage 2: Slope of the Backfill: 30 deg.\nis greater than friction angle, 25 "
            "deg.,\nin layer 1 of the Soil Layers (Long-Term)\nPlease check on Wall "
            "Configuration and Soil Layers Windows");
  // Both doubts are listed in one question, each as "- " plus its text, and the answer kYes makes
  // ConfirmRun return true.
  const std::vector<RunCheck> doubts = {{RunCheck::Kind::kDoubt, 0, "a"},
                                        {RunCheck::Kind::kDoubt, 0, "b"}};
  dialogs.answers = {Answer::kYes};
  EXPECT_TRUE(ConfirmRun(doubts, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "question");
  EXPECT_EQ(
      dialogs.shown[0].text.rfind("Some p-y curves may not be what was meant:\n\n- a\n- b", 0), 0u);
  // A refusal wins over doubts: no question.
  std::vector<RunCheck> both = doubts;
  // Once a refusal is present, only its text is shown, as a warning, and the run is refused.
  both.push_back({RunCheck::Kind::kRefusal, 0, "refused"});
  dialogs.shown.clear();
  EXPECT_FALSE(ConfirmRun(both, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text, "refused");
  // FirstRefusal returns the address of the element inside the vector it is given, here the last
  // one, rather than a copy.
  EXPECT_EQ(FirstRefusal(both), &both.back());
}

}  // namespace
}  // namespace korvex::project::testing
