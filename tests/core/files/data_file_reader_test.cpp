// Reading data files: the 2015 rules, the older layouts and bad files.
#include "korvex/files/data_file_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "korvex/tables/table_error.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using DataFileReaderTest = ProjectTest;

// A cantilever with one tieback row, user pressure and external curves off.
constexpr const char* kTieback =
    "Tied wall\n"
    "1 0\t1\t0\t2\t2 0 1 0 1\n"
    "40 6\t10\t0.00001\t120\t12\n"
    "0\t40\t1\t5.336E9\n"
    "0\n"
    "0\n"
    "%TIEBACK%\n"
    "120\t12\t12\t96\t120\t%FACTOR%\t1\t0\n"
    "0\t0\t0\t0\t0\t0\n"
    "0\n"
    "1\n"
    "%TYPE% 480 \n"
    "0.0625 0.0  34 0.0  90 0.0  \n"
    "0.0625 0.0  34 0.0  90 0.0  \n"
    "0\n";

// Substitutes the three placeholders, each of which appears once in kTieback. The defaults give a
// seven-value tieback row ending in the prestress 40000, a factor of 1 and soil type 4.
std::string Fixture(std::string tieback = "8\t1.5\t29000000\t25\t15\t8\t40000",
                    std::string factor = "1", std::string type = "4") {
  std::string text = kTieback;
  // Only the first occurrence of each key is replaced; a key missing from the text would make find
  // return npos.
  for (auto [key, value] : {std::pair<std::string, std::string>{"%TIEBACK%", tieback},
                            {"%FACTOR%", factor},
                            {"%TYPE%", type}})
    text.replace(text.find(key), key.size(), value);
  return text;
}

// Reads from memory through the stream overload, with the 2015 layout unless another version is
// given.
bool Read(TProgramData& project, const std::string& text, ScriptedDialogs& dialogs,
          FileVersion version = FileVersion::k2015) {
  std::istringstream in(text);
  return ReadWholeFile(project, in, version, dialogs);
}

// Lengths are converted to display units: 480 in becomes 40 ft by dividing by 12, and the unit
// weight 0.0625 becomes 108 because it is multiplied by 12^3 = 1728.
TEST_F(DataFileReaderTest, ReadsA2015FileIntoTablesInDisplayUnits) {
  ASSERT_TRUE(Read(project, Fixture(), dialogs));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(project.Title, "Tied wall");
  EXPECT_EQ(project.NodeCount, 40);
  EXPECT_EQ(project.ActiveWidth, 12);
  EXPECT_TRUE(project.ApplyTiebacks);
  EXPECT_TRUE(project.GeneratePYCurves);
  EXPECT_TRUE(project.EarthPressureFromFile);
  EXPECT_EQ(project.EarthPressureOption, 2);
  EXPECT_EQ(tables().Tiebacks().Cell(6, 0).GetReal(), 40000);
  const TGridTable& soil = tables().SoilLayers();
  EXPECT_EQ(soil.Cell(kLayerTypeColumn, 0).GetInteger(), 4);
  EXPECT_EQ(soil.Cell(kLayerDepthColumn, 0).GetReal(), 40);  // 480 in
  const TGridTable* sand = soil.Cell(kLayerParametersColumn, 0).GetSubTable();
  ASSERT_EQ(sand->Caption(), "Sand");
  EXPECT_NEAR(static_cast<double>(sand->Cell(0, 1).GetReal()), 108, 1e-9);  // 0.0625 * 1728
  EXPECT_EQ(sand->Cell(1, 1).GetReal(), 34);
  EXPECT_EQ(sand->Cell(2, 1).GetReal(), 90);
  // Reading a file into the project must not mark the project as changed.
  EXPECT_FALSE(project.IsModified());
  EXPECT_TRUE(project.HasTiebackCount && project.HasMEICount);
  EXPECT_FALSE(project.IsVersion3);
}

// With six values the sixth (8) lands in column 5 and the prestress column 6 stays 0.
TEST_F(DataFileReaderTest, SixValueTiebackRowsReadWithoutPrestress) {
  ASSERT_TRUE(Read(project, Fixture("8\t1.5\t29000000\t25\t15\t8"), dialogs));
  const TGridTable& tie = tables().Tiebacks();
  EXPECT_EQ(tie.Cell(5, 0).GetReal(), 8);
  EXPECT_EQ(tie.Cell(6, 0).GetReal(), 0);
  EXPECT_EQ(project.ActivePressureFactor, 1);
}

// A stage file whose tieback row has six values must reset the prestress to 0 rather than keep the
// 40000 read before.
TEST_F(DataFileReaderTest, ASixValueRowOfAStageFileDoesNotKeepThePrestressShownBefore) {
  ASSERT_TRUE(Read(project, Fixture(), dialogs));  // one tieback row, prestress 40000
  std::istringstream stage(Fixture("8\t1.5\t29000000\t25\t15\t8"));
  ASSERT_TRUE(ReadStageFile(project, stage, dialogs));
  EXPECT_EQ(tables().Tiebacks().Cell(6, 0).GetReal(), 0);
}

// Only the value 0.036 exactly is read as a factor of 1; even 0.0361 is kept as written.
TEST_F(DataFileReaderTest, AFactorOfExactly0036ReadsAsOne) {
  ASSERT_TRUE(Read(project, Fixture("8\t1.5\t29000000\t25\t15\t8\t40000", "0.036"), dialogs));
  EXPECT_EQ(project.ActivePressureFactor, 1.0);
  ASSERT_TRUE(Read(project, Fixture("8\t1.5\t29000000\t25\t15\t8\t40000", "0.0361"), dialogs));
  EXPECT_EQ(project.ActivePressureFactor, 0.0361);
}

// Each nonzero count in the file switches on its option: restraints, concentrated loads, springs
// and p-y modification. A count of zero distributed-load rows leaves user earth pressure off.
TEST_F(DataFileReaderTest, OptionsFollowTheCountsOfTheFile) {
  ASSERT_TRUE(Read(project,
                   "Loads\n1 1\t1\t2\t1\t0 0 1 0 0\n10 12\t100\t0.00001\t0\t12\n"
                   "1\t5\t0.5\t0\n0\t10\t1\t1E9\n1\n1\t0\t0\t100\t0\t0\n"
                   "1\n0\t10\t1\t500\t0\n0\t1\t1\n120\t0.5\t1\n0\n0\n",
                   dialogs));
  EXPECT_TRUE(project.ApplyRestraints);
  EXPECT_TRUE(project.ApplyConcentratedLoads);
  EXPECT_TRUE(project.ApplyLateralSprings);
  EXPECT_TRUE(project.ApplyPYModification);
  EXPECT_EQ(tables().PYModificationFactors().Cell(0, 1).GetReal(), 10);  // 120 in
  EXPECT_EQ(project.EarthPressureOption, 1);
  EXPECT_FALSE(project.UserEarthPressure);  // no distributed-load rows
  EXPECT_FALSE(project.GeneratePYCurves);
  // The spring row "0 10 1 500 0" is stored as mode 1 in column 0, 10 in column 2 and 500 in
  // column 3.
  EXPECT_EQ(tables().Springs().Cell(3, 0).GetReal(), 500);
  EXPECT_EQ(tables().Springs().Cell(0, 0).GetInteger(), 1);  // mode is third in 7a
  EXPECT_EQ(tables().Springs().Cell(2, 0).GetInteger(), 10);
}

// In the 2013 layout there is a count of MEI curves but none of tiebacks, so tiebacks stay off.
TEST_F(DataFileReaderTest, OlderLayoutsLackTheLaterCounts) {
  ASSERT_TRUE(ReadWholeFile(project, (kDataDir / "curves-2013.kv4d").string(), FileVersion::k2013,
                            dialogs));
  EXPECT_EQ(project.DataFileName, (kDataDir / "curves-2013.kv4d").string());
  EXPECT_FALSE(project.ApplyTiebacks);
  EXPECT_TRUE(project.ApplyMEICurves);
  EXPECT_TRUE(project.ApplyAdditionalSurcharge);
  EXPECT_EQ(project.ActiveWidth, 12);  // from record 11
  EXPECT_EQ(project.BackfillSlope, 10);
  EXPECT_TRUE(project.HasMEICount);
  EXPECT_FALSE(project.HasTiebackCount);
  const TGridTable* mei = tables().MEICurves().Cell(2, 0).GetSubTable();
  ASSERT_NE(mei, nullptr);
  EXPECT_EQ(mei->Cell(1, 1).GetReal(), 4e9);
}

// A 3.0 file's single surcharge becomes three rows numbered 1 to 3, each with its own magnitude
// and with the same two distances, 60 and 24.
TEST_F(DataFileReaderTest, LegacySurchargeOfA30FileBecomesThreeRows) {
  ASSERT_TRUE(ReadWholeFile(project, (kDataDir / "legacy-surcharge-30.kvd").string(),
                            FileVersion::k30, dialogs));
  EXPECT_TRUE(project.IsVersion3);
  EXPECT_TRUE(project.ApplyAdditionalSurcharge);
  const TGridTable& s = tables().Surcharges();
  ASSERT_EQ(s.RowCount(), 3);
  const double magnitudes[] = {1000, 50, 10};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(s.Cell(0, r).GetInteger(), r + 1);
    EXPECT_EQ(s.Cell(1, r).GetReal(), magnitudes[r]);
    EXPECT_EQ(s.Cell(2, r).GetReal(), 60);
    EXPECT_EQ(s.Cell(3, r).GetReal(), 24);
  }
  // Curve multipliers are not in the 3.0 layout.
  EXPECT_EQ(tables().ExternalPYCurves().Cell(2, 0).GetReal(), 1);
}

// In SI the distances 1.5 and 0.6 are read in metres and stored in millimetres as 1500 and 600.
TEST_F(DataFileReaderTest, LegacySurchargeDistancesInSIBecomeMillimetres) {
  ASSERT_TRUE(Read(project,
                   "SI\n2 0\t1\t0\t2\t2 0 1\n20 0.25\t0.5\t0.000001\t5\n0\t20\t1\t87400\n0\n0\n"
                   "5\t2.4\t0.9\t8\t8\t1\t1\t0\n0\t1.5\t10\t5\t2\t0.6\n0\n0\n",
                   dialogs, FileVersion::k30));
  const TGridTable& s = tables().Surcharges();
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.Cell(2, 0).GetReal()), 1500);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.Cell(3, 2).GetReal()), 600);
}

// Layer thicknesses are summed into bottom depths, so thicknesses of 10, 5 and 20 give depths of
// 10, 15 and 35.
TEST_F(DataFileReaderTest, A20FileSumsThicknessesToBottomDepths) {
  ASSERT_TRUE(ReadWholeFile(project, (kDataDir / "thicknesses-20.kvd").string(), FileVersion::k20,
                            dialogs));
  const TGridTable& soil = tables().SoilLayers();
  ASSERT_EQ(soil.RowCount(), 3);
  EXPECT_EQ(soil.Cell(kLayerDepthColumn, 0).GetReal(), 10);
  EXPECT_EQ(soil.Cell(kLayerDepthColumn, 1).GetReal(), 15);
  EXPECT_EQ(soil.Cell(kLayerDepthColumn, 2).GetReal(), 35);
  // One parameter line for both rows; weak rock reads none.
  const TGridTable* clay = soil.Cell(kLayerParametersColumn, 0).GetSubTable();
  EXPECT_EQ(clay->Cell(1, 0).GetReal(), 1000);
  EXPECT_EQ(clay->Cell(1, 1).GetReal(), 1000);
  EXPECT_EQ(soil.Cell(kLayerParametersColumn, 2).GetSubTable()->Caption(), "Weak Rock");
  EXPECT_EQ(project.StageCount, 1);
}

// A version value outside the named ones falls back to the 2.0 rules.
TEST_F(DataFileReaderTest, AnyOtherVersionReadsLike20) {
  std::istringstream in(ReadText(kDataDir / "thicknesses-20.kvd"));
  ASSERT_TRUE(ReadWholeFile(project, in, static_cast<FileVersion>(5), dialogs));
  EXPECT_EQ(tables().SoilLayers().Cell(kLayerDepthColumn, 2).GetReal(), 35);
}

// The long-term flag and the earth pressure option are set before reading and must survive the
// read. Saving again must reproduce the same text.
TEST_F(DataFileReaderTest, LongTermProblemKeepsTheShortTermOptions) {
  project.LongTermAnalysis = true;
  project.EarthPressureOption = 3;
  tables().LongTermSoilLayers().Cell(kLayerDepthColumn, 0).SetReal(30);
  const std::string text = WholeFileText();
  ASSERT_TRUE(Read(project, text, dialogs));
  EXPECT_TRUE(project.LongTermAnalysis);
  EXPECT_EQ(project.EarthPressureOption, 3);
  EXPECT_EQ(project.NextCaseCode, 0);
  EXPECT_EQ(tables().LongTermSoilLayers().Cell(kLayerDepthColumn, 0).GetReal(), 30);
  EXPECT_EQ(WholeFileText(), text);
}

// A pile pushed at its head: no earth pressure, p-y curves generated from the
// layer. Opened and saved it must keep its soil.
TEST_F(DataFileReaderTest, GeneratedCurvesWithoutEarthPressureAreKept) {
  // A pile loaded at its head: no earth pressure, and p-y curves generated from one layer.
  const std::string problem =
      "Pile\n1 0\t1\t0\t0\t2 0 1 0 0\n40 6\t10\t0.00001\t0\t12\n0\t40\t1\t5.336E9\n"
      "1\n1\t0\t0\t1000\t0\t0\n0\n0\t12\t12\t0\t0\t1\t1\t0\n0\t0\t0\t0\t0\t0\n0\n1\n"
      "3 480 \n";
  const std::string clay = "0.069444444 6.9444444 0.0  0.005 0 ";
  const std::string single = problem + clay + "0 \n" + clay + "0 \n0\n";
  // The pair appends a second problem after the code 9. Both the single problem and the pair must
  // save back character for character.
  const std::string pair =
      problem + clay + "0 \n" + clay + "0 \n9\n" + problem + clay + "0.0  \n" + clay + "0.0  \n0\n";
  for (const std::string& text : {single, pair}) {
    ASSERT_TRUE(Read(project, text, dialogs));
    EXPECT_TRUE(project.GeneratePYCurves);
    EXPECT_EQ(WholeFileText(), text);
  }
}

// The missing file throws InputOutputError before anything in the project changes.
TEST_F(DataFileReaderTest, AFileThatCannotBeOpenedLeavesTheProjectAlone) {
  project.Title = "Kept";
  EXPECT_THROW(ReadWholeFile(project, Path("missing.kv5d"), FileVersion::k2015, dialogs),
               tables::InputOutputError);
  EXPECT_EQ(project.Title, "Kept");
}

// A bad-file case: name is the test name, from is replaced by to in the fixture, and message is
// the warning the reader must show.
struct BadFile {
  std::string name;
  std::string from, to;  // replaced in the fixture
  std::string message;
};

class BadFileTest : public ProjectTest, public ::testing::WithParamInterface<BadFile> {};

// A bad file makes the read return false and show exactly one warning. Values read before the
// error stay, the project is not marked as changed, and every table keeps at least one row.
TEST_P(BadFileTest, ShowsTheMessageAndKeepsWhatWasRead) {
  std::string text = Fixture();
  const BadFile& bad = GetParam();
  text.replace(text.find(bad.from), bad.from.size(), bad.to);
  std::istringstream in(text);
  EXPECT_FALSE(ReadWholeFile(project, in, FileVersion::k2015, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text, bad.message);
  EXPECT_EQ(project.Title, "Tied wall");
  EXPECT_FALSE(project.IsModified());
  EXPECT_TRUE(project.HasTiebackCount);
  for (const TGridTable* t : tables().ProjectTableList()) EXPECT_GE(t->RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadFile{"NotAReal", "40 6\t10", "40 6x\t10",
                "Error on Line 3 Item 2\nA floating point number was expected but not found."},
        BadFile{"NotAnInteger", "1 0\t1\t0", "1 0\t1.5\t0",
                "Error on Line 2 Item 3\nAn integer was expected but not found."},
        BadFile{"EndsEarly", "0.0625 0.0  34 0.0  90 0.0  \n0\n", "",
                "Error after Line 13, the end of the file\n"
                "More values were expected. This file is either invalid or incomplete."},
        // Found by fuzzing: an unknown code was saved as it stood, and the
        // saved file read back as another problem.
        BadFile{"UnknownEarthPressureCode", "0\t2\t2 0 1", "0\t21\t2 0 1",
                "Error on Line 2\nAn earth pressure code from 0 to 3 was expected but not found."},
        BadFile{"UnknownPYCurveCode", "0\t2\t2 0 1", "0\t2\t3 0 1",
                "Error on Line 2\nA p-y curve code from 0 to 2 was expected but not found."},
        BadFile{"UnknownSoilType", "4 480 ", "9 480 ",
                "Error on Line 12\nA soil type from 1 to 7 was expected but not found."},
        BadFile{"HugeCount", "0\n0\n8\t", "2000000000\n0\n8\t",
                "Error on Line 5\n"
                "A row count that the rest of the file can fill was expected but not found."}),
    [](const auto& p) { return p.param.name; });

// Corrupting the depth token after the layer type keeps everything read up to that point: the free
// height, the prestress and the type 4 just before the token.
TEST_F(DataFileReaderTest, ATokenErrorKeepsTheValuesBeforeIt) {
  std::string text = Fixture();
  text.replace(text.find("4 480 "), 6, "4 4x0 ");
  std::istringstream in(text);
  EXPECT_FALSE(ReadWholeFile(project, in, FileVersion::k2015, dialogs));
  EXPECT_EQ(project.FreeHeight, 120);
  EXPECT_EQ(tables().Tiebacks().Cell(6, 0).GetReal(), 40000);
  EXPECT_EQ(tables().SoilLayers().Cell(kLayerTypeColumn, 0).GetInteger(), 4);
}

// The stage file is written with stage 2 of 2 as current, and NodeCount is changed only after
// writing. Reading the file back restores the written 0, while the title stays the project's own.
TEST_F(DataFileReaderTest, AStageFileKeepsTheTitleAndSetsTheTerminator) {
  project.Title = "Project title";
  project.StageCount = 2;
  project.CurrentStage = 2;
  std::ostringstream out;
  WriteStageFile(out, project);
  project.NodeCount = 99;
  std::istringstream in(out.str());
  ASSERT_TRUE(ReadStageFile(project, in, dialogs));
  EXPECT_EQ(project.Title, "Project title");
  EXPECT_EQ(project.NodeCount, 0);
  // The terminator written for stage 2 of 2 reads back as next case code 2.
  EXPECT_EQ(project.NextCaseCode, 2);
  EXPECT_FALSE(project.LongTermAnalysis);
}

}  // namespace
}  // namespace korvex::project::testing
