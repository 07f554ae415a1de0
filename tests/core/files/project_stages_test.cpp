// Construction stages: switching, copying, changing the count, saving a
// staged project and splitting a staged file.
#include "korvex/files/project_stages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/project_files.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

// Every test in this suite works on files beside a data file named in the test directory.
class ProjectStagesTest : public ProjectTest {
 protected:
  // Stage files are named from DataFileName, as renamed.kv5d gives renamed.st2 below, so the name
  // must be set before any stage is switched, saved or counted.
  ProjectStagesTest() { project.DataFileName = Path("wall.kv5d"); }
  bool StageFileExists(int k) const { return fs::exists(project.StageFilePath(k)); }
};

// Stage 2 has no file, so switching to it copies the stage shown (40 nodes). Switching back shows
// 40 again while 50 returns on stage 2, so each switch saves the stage it leaves before loading
// the next.
TEST_F(ProjectStagesTest, ANewStageStartsAsACopyOfTheStageShown) {
  project.StageCount = 2;  // stage 2 has no file yet
  project.NodeCount = 40;
  SwitchStage(project, 2, dialogs);
  EXPECT_EQ(project.NodeCount, 40);
  project.NodeCount = 50;
  SwitchStage(project, 1, dialogs);
  EXPECT_EQ(project.NodeCount, 40);
  SwitchStage(project, 2, dialogs);
  EXPECT_EQ(project.NodeCount, 50);
  EXPECT_EQ(project.StageFileName, project.StageFilePath(2));
  EXPECT_EQ(StageStatusText(2), "Construction Stage Number: 2");
}

// A switch alone leaves the modified state as it was. An edit on stage 2 keeps the project
// modified after switching away.
TEST_F(ProjectStagesTest, SwitchingKeepsTheModifiedState) {
  ChangeStageCount(project, 2, dialogs);
  project.SetModified(false);
  SwitchStage(project, 2, dialogs);
  EXPECT_FALSE(project.IsModified());
  tables().WallStiffness().Cell(3, 0).SetReal(1e9);
  SwitchStage(project, 1, dialogs);
  EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectStagesTest, ABadStageFileShowsItsErrorAndKeepsWhatWasRead) {
  ChangeStageCount(project, 2, dialogs);
  WriteText(project.StageFilePath(2),
            " Stage No : 2\n1 0\t1\t0\t2\t2 0 2 0 0\n55 6\t10\t0.00001\t0\t0\n0\t55\t1\tx\n");
  // The failed read becomes one warning rather than an exception. The node count and stiffness
  // value read before the error stay, the stage shown stays 2, and every table keeps at least its
  // minimum rows.
  SwitchStage(project, 2, dialogs);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text,
            "Error on Line 4 Item 4\nA floating point number was expected but not found.");
  EXPECT_EQ(project.NodeCount, 55);
  EXPECT_EQ(tables().WallStiffness().Cell(1, 0).GetInteger(), 55);
  EXPECT_EQ(project.CurrentStage, 2);
  for (const TGridTable* t : tables().ProjectTableList()) EXPECT_GE(t->RowCount(), t->MinRows());
}

// Stage 2 is saved with 60 nodes while stage 1 has 40. Answering No leaves 60; answering Yes loads
// stage 1's 40 into stage 2 and saves it there.
TEST_F(ProjectStagesTest, CopyFromThePreviousStageAsksFirst) {
  ChangeStageCount(project, 2, dialogs);
  project.NodeCount = 40;
  SwitchStage(project, 2, dialogs);
  project.NodeCount = 60;
  SaveStage(project);

  dialogs.answers = {Answer::kNo};
  CopyStageFromPrevious(project, dialogs);
  EXPECT_EQ(project.NodeCount, 60);
  dialogs.answers = {Answer::kYes};
  CopyStageFromPrevious(project, dialogs);
  EXPECT_EQ(project.NodeCount, 40);
  EXPECT_EQ(project.CurrentStage, 2);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  // Each call shows one question, so the second shown dialog is the one asked before the Yes.
  EXPECT_EQ(dialogs.shown[1].text, "Do you want to copy all information from Stage 1 to Stage 2");
  // The copy was saved as stage 2, with its own stage line.
  EXPECT_EQ(ReadText(project.StageFilePath(2)).rfind(" Stage No : 2\n", 0), 0u);
}

// Switching units converts every stage, not only the one shown: a staged
// run must not mix English and SI problems.
TEST_F(ProjectStagesTest, SwitchingUnitsConvertsEveryStage) {
  // The three stages hold 6, 12 and 24 in increments, and stage 2 is shown when units change.
  ChangeStageCount(project, 3, dialogs);
  project.IncrementLength = 6;  // stage 1: 6 in
  SwitchStage(project, 2, dialogs);
  project.IncrementLength = 12;
  SwitchStage(project, 3, dialogs);
  project.IncrementLength = 24;
  SwitchStage(project, 2, dialogs);
  project.SetModified(false);

  // Converting to SI reaches every stage: 12 in becomes 12 × 0.0254 = 0.3048 m on the stage shown,
  // and stages 1 and 3 are converted the same way in their files. The stage shown stays 2 and the
  // project becomes modified.
  SwitchUnitSystem(project, 2, dialogs);
  EXPECT_EQ(project.CurrentStage, 2);
  EXPECT_EQ(project.UnitSystem(), 2);
  EXPECT_NEAR(project.IncrementLength, 12 * 0.0254, 1e-12);
  EXPECT_TRUE(project.IsModified());
  for (int k : {1, 3}) {
    SwitchStage(project, k, dialogs);
    EXPECT_EQ(project.UnitSystem(), 2) << "stage " << k;
    EXPECT_NEAR(project.IncrementLength, (k == 1 ? 6 : 24) * 0.0254, 1e-12) << "stage " << k;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// A count of 4 writes files for stages 1 to 4 and marks the project modified. Lowering it to 2
// deletes files 3 and 4 and shows stage 1, although stage 3 was shown. A count of 1 removes every
// stage file.
TEST_F(ProjectStagesTest, ChangingTheCountCreatesAndDeletesStageFiles) {
  ChangeStageCount(project, 4, dialogs);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(StageFileExists(k)) << k;
  EXPECT_FALSE(StageFileExists(5));
  EXPECT_TRUE(project.IsModified());
  SwitchStage(project, 3, dialogs);

  ChangeStageCount(project, 2, dialogs);
  EXPECT_EQ(project.StageCount, 2);
  EXPECT_EQ(project.CurrentStage, 1);
  EXPECT_TRUE(StageFileExists(2));
  EXPECT_FALSE(StageFileExists(3));
  EXPECT_FALSE(StageFileExists(4));
  // The stage files carry the new count.
  EXPECT_NE(ReadText(project.StageFilePath(2)).find("\t2 0 2 0 0\n"), std::string::npos);

  ChangeStageCount(project, 1, dialogs);
  EXPECT_FALSE(StageFileExists(1));
  EXPECT_FALSE(StageFileExists(2));
}

// Raising the count keeps the stage shown and its unsaved node count of 77.
TEST_F(ProjectStagesTest, ChangingTheCountKeepsTheEditsOfTheStageShown) {
  ChangeStageCount(project, 3, dialogs);
  SwitchStage(project, 2, dialogs);
  project.NodeCount = 77;
  ChangeStageCount(project, 4, dialogs);
  EXPECT_EQ(project.CurrentStage, 2);
  EXPECT_EQ(project.NodeCount, 77);
}

TEST_F(ProjectStagesTest, NewStagesAreMadeFromTheProjectNotFromStaleStageFiles) {
  // Stage files left beside the data file by an earlier project of that name.
  project.NodeCount = 99;
  project.StageCount = 3;
  for (int k : {1, 3}) {
    project.CurrentStage = k;
    SaveStage(project);
  }
  project.StageCount = 1;
  project.CurrentStage = 1;
  project.NodeCount = 40;

  // Growing to 2 and then 3 builds every new stage from the project's 40 nodes. Each stage, the
  // stale-numbered 1 and 3 included, is checked to hold 40.
  ChangeStageCount(project, 2, dialogs);
  EXPECT_EQ(project.NodeCount, 40);
  ChangeStageCount(project, 3, dialogs);
  for (int k = 3; k >= 1; --k) {
    SwitchStage(project, k, dialogs);
    EXPECT_EQ(project.NodeCount, 40) << "stage " << k;
  }
}

// Saving three stages joins them into one file. Stage 1 starts with the title, so there are two
// stage lines, and the file ends with the last stage number 3. Opening it splits it into identical
// stage files, and saving again gives identical bytes.
TEST_F(ProjectStagesTest, ASavedStagedProjectJoinsItsStages) {
  ChangeStageCount(project, 3, dialogs);
  SaveProject(project);
  const std::string text = ReadText(project.DataFileName);
  std::istringstream in(text);
  int markers = 0;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
    if (line.find(" Stage No :") != std::string::npos) ++markers;
  }
  EXPECT_EQ(markers, 2);
  EXPECT_EQ(lines.front(), "New Wall");
  EXPECT_EQ(lines.back(), "3");
  EXPECT_FALSE(project.IsModified());
  // Opened again, the file splits into the same stage files.
  const std::string stage2 = ReadText(project.StageFilePath(2));
  ASSERT_NO_THROW(OpenProject(project, project.DataFileName, FileVersion::k2015, dialogs));
  EXPECT_EQ(project.StageCount, 3);
  EXPECT_EQ(project.CurrentStage, 1);
  EXPECT_EQ(ReadText(project.StageFilePath(2)), stage2);
  SaveProject(project);
  EXPECT_EQ(ReadText(project.DataFileName), text);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The title edited on stage 2 is written as the file's first line and also shows on stage 1
// afterwards.
TEST_F(ProjectStagesTest, ATitleEditedOnALaterStageIsSaved) {
  ChangeStageCount(project, 2, dialogs);
  SwitchStage(project, 2, dialogs);
  project.Title = "Renamed wall";
  SaveProject(project);
  EXPECT_EQ(ReadText(project.DataFileName).rfind("Renamed wall\n", 0), 0u);
  SwitchStage(project, 1, dialogs);
  EXPECT_EQ(project.Title, "Renamed wall");
}

// Save As writes renamed.st1 and renamed.st2 with the same contents, deletes the old stage files,
// and records the old data file name in StageSourceName. The old data file stays with the same
// text as the new one.
TEST_F(ProjectStagesTest, SaveAsMovesTheStageFiles) {
  ChangeStageCount(project, 2, dialogs);
  SaveProject(project);
  const std::string old_name = project.DataFileName;
  const std::string stage2 = ReadText(project.StageFilePath(2));
  SaveProjectAs(project, Path("renamed.kv5d"));
  EXPECT_EQ(project.DataFileName, Path("renamed.kv5d"));
  EXPECT_EQ(project.StageSourceName, old_name);
  EXPECT_FALSE(fs::exists(StageFilePath(old_name, 1)));
  EXPECT_FALSE(fs::exists(StageFilePath(old_name, 2)));
  EXPECT_EQ(ReadText(Path("renamed.st2")), stage2);
  EXPECT_EQ(ReadText(Path("renamed.kv5d")), ReadText(old_name));
}

TEST_F(ProjectStagesTest, SaveNeedsANameForTheDefaultOrAnOldExtension) {
  EXPECT_FALSE(NeedsSaveAs(project));
  project.DataFileName = "NewWall.kv5d";
  EXPECT_TRUE(NeedsSaveAs(project));
  project.DataFileName = Path("old.kv4d");
  EXPECT_TRUE(NeedsSaveAs(project));
  project.DataFileName = Path("upper.KV5D");
  EXPECT_FALSE(NeedsSaveAs(project));
}

TEST_F(ProjectStagesTest, AStagedFileWithTooFewStagesGetsCopiesOfItsLast) {
  project.StageCount = 3;
  std::ostringstream out;
  // Only stage 1 is written, but its control line announces 3 stages.
  WriteStageFile(out, project);  // stage 1 only, announcing 3 stages
  WriteText(Path("short.kv5d"), out.str());
  project.DataFileName = Path("short.kv5d");
  // Opening refuses such a file (project_files_test); cutting it still
  // gives every stage a file.
  EXPECT_FALSE(SplitStagedFile(project, Path("short.kv5d"), FileVersion::k2015, dialogs));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "warning");
  EXPECT_EQ(dialogs.shown[0].text, "This file is either invalid or incomplete.");
  EXPECT_EQ(ReadText(Path("short.st3")).rfind(" Stage No : 3\n", 0), 0u);
  SaveProject(project);
  EXPECT_NE(ReadText(Path("short.kv5d")).find(" Stage No : 2\n"), std::string::npos);
}

// A 2013 staged file is converted stage by stage. The two stage files together, and the file
// written by Save As, match the expected 2015 text byte for byte.
TEST_F(ProjectStagesTest, AnOlderStagedFileIsConvertedStageByStage) {
  const std::string source = (kDataDir / "staged-2013.kv4d").string();
  fs::copy_file(source, Path("cut.kv4d"));
  ASSERT_NO_THROW(OpenProject(project, Path("cut.kv4d"), FileVersion::k2013, dialogs));
  EXPECT_EQ(project.StageCount, 2);
  EXPECT_TRUE(project.HasTiebackCount && project.HasMEICount);
  EXPECT_EQ(project.FreeHeight, 72);
  const std::string expected = ReadText(kDataDir / "staged-2013.expected.kv5d");
  EXPECT_EQ(ReadText(Path("cut.st1")) + ReadText(Path("cut.st2")), expected);
  SaveProjectAs(project, Path("cut.kv5d"));
  EXPECT_EQ(ReadText(Path("cut.kv5d")), expected);
}

}  // namespace
}  // namespace korvex::project::testing
