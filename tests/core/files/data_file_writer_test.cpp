// Writing the 2015 layout: record layout, conversions, normalisation and the
// codes derived from the options.
#include "korvex/files/data_file_writer.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/files/project_files.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using DataFileWriterTest = ProjectTest;

// Splits text at each newline. std::getline drops the newline itself, so a text ending in one
// gives no empty last entry, while a blank line in the middle stays as an empty string. Index 0 is
// the title line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(DataFileWriterTest, NewProjectSavedAtOnce) {
  EXPECT_EQ(WholeFileText(),
            "New Wall\n"
            "1 0\t1\t0\t2\t2 0 1 0 0\n"
            "0 0\t100\t0.00001\t0\t0\n"
            "0\t0\t1\t0\n"
            "0\n"
            "0\n"
            "0\t0\t0\t0\t0\t1\t1\t0\n"
            "0\t0\t0\t0\t0\t0\n"
            "0\n"
            "1\n"
            "1 0 \n"
            "0 0 0.0  0 0 0 \n"
            "0 0 0.0  0 0 0 \n"
            "0\n");
  // Once the file has been written, all three layout flags are expected to be set.
  EXPECT_TRUE(project.HasTiebackCount && project.HasMEICount && project.IsVersion3);
}

// With long-term analysis on and option 3, one file holds two problems of fourteen lines each. The
// short-term one is written with kep 3 and the long-term one with kep 2, the codes
// DeriveProblemCodes gives for option 3 with long_term false and true in the table at the end of
// this file.
TEST_F(DataFileWriterTest, LongTermPairWritesKep3Then2AndItsOwnTables) {
  project.LongTermAnalysis = true;
  project.EarthPressureOption = 3;
  TGridTable& soil = tables().SoilLayers();
  soil.Cell(kLayerTypeColumn, 0).SetInteger(4);  // sand
  soil.Cell(kLayerDepthColumn, 0).SetReal(20);
  TGridTable* sand = soil.Cell(kLayerParametersColumn, 0).GetSubTable();
  for (int r = 0; r < 2; ++r) {
    sand->Cell(0, r).SetReal(115.2);
    sand->Cell(1, r).SetReal(32);
    sand->Cell(2, r).SetReal(90);
    sand->Cell(3, r).SetReal(0.4);
  }
  tables().LongTermSoilLayers().Cell(kLayerDepthColumn, 0).SetReal(30);
  tables()
      .LongTermSoilLayers()
      .Cell(kLayerParametersColumn, 0)
      .GetSubTable()
      ->Cell(4, 0)
      .SetReal(0.5);

  const auto lines = Lines(WholeFileText());
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[1], "1 0\t1\t0\t3\t2 0 1 0 0");
  EXPECT_EQ(lines[10], "4 240 ");
  // Sand: cohesion and E50 places empty, the coefficient kept.
  EXPECT_EQ(lines[11], "0.066666667 0.0  32 0.0  90 0.4 ");
  EXPECT_EQ(lines[13], "9");
  EXPECT_EQ(lines[14], "New Wall");
  EXPECT_EQ(lines[15], "1 0\t1\t0\t2\t2 0 1 0 0");
  EXPECT_EQ(lines[24], "1 360 ");
  // The long-term problem never writes the optional coefficient.
  EXPECT_EQ(lines[25], "0 0 0.0  0 0 0.0  ");
  EXPECT_EQ(lines[27], "0");
}

TEST_F(DataFileWriterTest, TiebackRowsHaveSevenValuesAndTheAreaInSquareMetresInSI) {
  project.SetUnitSystem(2);
  project.ApplyTiebacks = true;
  TGridTable& tie = tables().Tiebacks();
  tie.SetRowCount(1);
  // The seven tieback columns in order. In SI the second, 560, is scaled by 1e-6 to 0.00056, 2e8
  // is written 2E8, and the rest come out as entered.
  const double row[] = {1.5, 560, 2e8, 8, 15, 2.4, 250};
  for (int c = 0; c < 7; ++c) tie.Cell(c, 0).SetReal(row[c]);
  const auto lines = Lines(WholeFileText());
  // Compared with the default control line, the first field becomes the unit system 2 and the last
  // becomes 1 with tiebacks applied.
  EXPECT_EQ(lines[1], "2 0\t1\t0\t2\t2 0 1 0 1");
  EXPECT_EQ(lines[6], "1.5\t0.00056\t2E8\t8\t15\t2.4\t250");
}

TEST_F(DataFileWriterTest, EnglishTablesAreWrittenInInchesAndPounds) {
  project.UserEarthPressure = true;
  project.GeneratePYCurves = false;
  project.ApplyPYModification = true;
  tables().PYModificationFactors().Cell(0, 1).SetReal(10);  // ft
  tables().PYModificationFactors().Cell(1, 1).SetReal(0.5);
  tables().DistributedLoads().Cell(0, 1).SetReal(12);   // ft
  tables().DistributedLoads().Cell(1, 1).SetReal(120);  // lb/ft
  const auto lines = Lines(WholeFileText());
  // These options move the third field to 2, the fourth (kep) to 1 and the fifth (kpy) to 0; kep 1
  // with user pressure matches the first row of the code table below.
  EXPECT_EQ(lines[1], "1 0\t1\t2\t1\t0 0 1 0 0");
  EXPECT_EQ(lines[6], "0\t1\t1");
  EXPECT_EQ(lines[7], "120\t0.5\t1");
  EXPECT_EQ(lines[8], "2");
  EXPECT_EQ(lines[10], "144\t10");
  EXPECT_EQ(lines[11], "0");
  // Twelve lines only: no soil layer or surcharge records are written with these codes.
  EXPECT_EQ(lines.size(), 12u);
}

// Digits grouped by "." and a decimal comma, as in several European locales.
struct CommaDecimals : std::numpunct<char> {
  // A stream carrying these overrides writes 1200 as 1.200 and 0.5 as 0,5. Any number the writers
  // formatted through the caller's locale would therefore show up in the lines checked below.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(DataFileWriterTest, NumbersAreWrittenAlikeInEveryLocale) {
  project.NodeCount = 1200;
  project.IncrementLength = 0.5;
  project.StageCount = 2;
  project.CurrentStage = 2;
  std::ostringstream whole, stage;
  const std::locale user(std::locale::classic(), new CommaDecimals);
  whole.imbue(user);
  stage.imbue(user);
  WriteWholeFile(whole, project);
  WriteStageFile(stage, project);
  // Both writers give plain 1200 and a point in 0.5, although both streams carry the comma locale.
  EXPECT_EQ(Lines(whole.str())[2], "1200 0.5\t100\t0.00001\t0\t0");
  EXPECT_EQ(Lines(stage.str())[2], "1200 0.5\t100\t0.00001\t0\t0");
  // The caller's stream keeps its own locale.
  EXPECT_EQ(whole.getloc().name(), user.name());
  // Writing to the same stream after the writers returns grouped digits, so the user locale is in
  // force again, not just named.
  whole.str("");
  whole << 1200;
  EXPECT_EQ(whole.str(), "1.200");
}

TEST_F(DataFileWriterTest, ClayUnitWeightAndCohesionInPerCubicAndSquareInch) {
  TGridTable* clay = tables().SoilLayers().Cell(kLayerParametersColumn, 0).GetSubTable();
  clay->Cell(0, 0).SetReal(120);   // lb/ft^3
  clay->Cell(1, 0).SetReal(1000);  // lb/ft^2
  clay->Cell(2, 0).SetReal(0.007);
  clay->Cell(3, 0).SetReal(500);
  const auto lines = Lines(WholeFileText());
  EXPECT_EQ(lines[11], "0.069444444 6.9444444 0.0  0.007 500 0 ");
}

// Writing normalises the project's tables. Concentrated loads are emptied as their option is off,
// springs keep both rows as lateral springs are on, MEI curves keep their row but are not written,
// and the last stiffness row's mode 2 becomes 1.
TEST_F(DataFileWriterTest, OptionsThatAreOffEmptyTheirTablesAndTheLastModeIsOne) {
  tables().ConcentratedLoads().SetRowCount(3);
  tables().Springs().SetRowCount(2);
  project.ApplyLateralSprings = true;
  TGridTable& stiffness = tables().WallStiffness();
  stiffness.SetRowCount(2);
  stiffness.Cell(2, 0).SetInteger(2);
  stiffness.Cell(2, 1).SetInteger(2);
  tables().MEICurves().SetRowCount(1);  // option off: omitted, kept
  const auto lines = Lines(WholeFileText());
  EXPECT_EQ(tables().ConcentratedLoads().RowCount(), 0);
  EXPECT_EQ(tables().Springs().RowCount(), 2);
  EXPECT_EQ(tables().MEICurves().RowCount(), 1);
  EXPECT_EQ(stiffness.Cell(2, 0).GetInteger(), 2);
  EXPECT_EQ(stiffness.Cell(2, 1).GetInteger(), 1);
  EXPECT_EQ(lines[1], "1 0\t2\t0\t2\t2 0 1 0 0");
  // The third value of each stiffness row is its mode: 2 kept on the first row, 1 on the last.
  EXPECT_EQ(lines[3], "0\t0\t2\t0");
  EXPECT_EQ(lines[4], "0\t0\t1\t0");
  EXPECT_EQ(lines[5], "0");  // NCL
  EXPECT_EQ(lines[6], "2");  // NSPR, rows with the nodes first
  EXPECT_EQ(lines[7], "0\t0\t1\t0\t0");
}

// Each stage is written alone. Stage 1 opens with the title and the others with a stage line, the
// seventh control field is the stage count 3, and the last line is the stage number.
TEST_F(DataFileWriterTest, StageFilesStartWithTheirStageLineAndEndWithTheirNumber) {
  project.StageCount = 3;
  for (int k : {1, 2, 3}) {
    project.CurrentStage = k;
    std::ostringstream out;
    WriteStageFile(out, project);
    const auto lines = Lines(out.str());
    EXPECT_EQ(lines.front(), k == 1 ? "New Wall" : " Stage No : " + std::to_string(k));
    EXPECT_EQ(lines[1], "1 0\t1\t0\t2\t2 0 3 0 0");
    EXPECT_EQ(lines.back(), std::to_string(k));
  }
}

// A file is saved as it reads: external curves applied without a set are
// written as none (the reader takes the option from the sets), and a scalar
// with more digits than 8 is written with the digits it needs.
TEST_F(DataFileWriterTest, SavedAsItReads) {
  project.GeneratePYCurves = false;
  project.EarthPressureFromFile = true;  // records 11 and 12 are written
  project.ApplyExternalPYCurves = true;
  tables().ExternalPYCurves().SetRowCount(0);
  project.SurchargeAtTop = 100.0 / 144;  // 100 psf
  project.FreeHeight = 0.1 + 0.2;
  const std::string first = Path("first.kv5d");
  SaveProjectAs(project, first);
  ASSERT_NO_THROW(OpenProject(project, first, FileVersion::k2015, dialogs));
  EXPECT_EQ(project.SurchargeAtTop, 100.0 / 144);
  EXPECT_EQ(project.FreeHeight, 0.1 + 0.2);
  const std::string second = Path("second.kv5d");
  SaveProjectAs(project, second);
  // Saving the reopened project gives the same bytes as the first save, so a read followed by a
  // save changes nothing.
  EXPECT_EQ(ReadText(second), ReadText(first));
  EXPECT_EQ(Lines(ReadText(first))[1], "1 0\t1\t0\t2\t0 0 1 0 0");
}

// One row of the table below, in field order: five project options, whether the long-term problem
// is asked for, then the kep and kpy expected.
struct CodeCase {
  bool user, generate, from_file, external;
  int option;
  bool long_term;
  int kep, kpy;
};

class ProblemCodesTest : public ProjectTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ProblemCodesTest, FollowTheOptions) {
  const CodeCase& c = GetParam();
  project.UserEarthPressure = c.user;
  project.GeneratePYCurves = c.generate;
  project.EarthPressureFromFile = c.from_file;
  project.ApplyExternalPYCurves = c.external;
  project.EarthPressureOption = c.option;
  const ProblemCodes codes = DeriveProblemCodes(project, c.long_term);
  EXPECT_EQ(codes.kep, c.kep);
  EXPECT_EQ(codes.kpy, c.kpy);
  // Deriving the codes with user earth pressure on clears the file option, as the first row, which
  // sets both, checks.
  if (c.user) {
    EXPECT_FALSE(project.EarthPressureFromFile);
  }
}

// Traced from these rows, generated curves give kpy 2 and external curves alone give kpy 1. With
// curves generated, option 3 gives kep 3, or 2 for the long-term problem, and option 0 gives kep 0
// either way.
INSTANTIATE_TEST_SUITE_P(Options, ProblemCodesTest,
                         ::testing::Values(CodeCase{true, true, true, false, 3, false, 1, 2},
                                           CodeCase{false, true, false, false, 3, false, 3, 2},
                                           CodeCase{false, true, false, false, 3, true, 2, 2},
                                           CodeCase{false, false, true, true, 2, false, 2, 1},
                                           CodeCase{false, false, false, true, 3, false, 0, 1},
                                           CodeCase{false, false, false, false, 2, false, 0, 0},
                                           CodeCase{false, true, false, false, 0, false, 0, 2},
                                           CodeCase{false, true, false, false, 0, true, 0, 2}));

}  // namespace
}  // namespace korvex::project::testing
