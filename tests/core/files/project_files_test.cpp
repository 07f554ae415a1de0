// Opening a data file: a file that cannot be read completely never replaces
// the open project, and its message names the file, the line and what was
// expected there.
#include "korvex/files/project_files.h"

#include <gtest/gtest.h>

#include "korvex/files/staged_file.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

const fs::path kExamples = kSourceDir / "examples";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

std::string Message(const std::string& path, const std::string& detail) {
  return "Data file: " + path + " cannot be read.\n" + detail +
         "\nCheck the file in a text editor, or open another data file.";
}

struct UnreadableFile {
  const char* name;
  const char* example;   // copied, then `from` replaced by `to`; none: the file is missing
  std::string from, to;  // `to` "..." cuts the file before `from`
  std::string detail;
};

std::string Changed(const std::string& text, const UnreadableFile& c) {
  if (c.to == "...") return text.substr(0, text.find(c.from));
  return Replaced(text, c.from, c.to);
}

class UnreadableFileTest : public ProjectTest,
                           public ::testing::WithParamInterface<UnreadableFile> {};

// The open project (here a staged one of three stages, as after File Open)
// stays exactly as it was: its scalars, its tables, its stage files.
TEST_P(UnreadableFileTest, LeavesTheOpenProjectAndItsFilesAsTheyWere) {
  const UnreadableFile& c = GetParam();
  fs::copy_file(kExamples / "three-stage-excavation" / "excavation.kv5d", Path("open.kv5d"));
  OpenProject(project, Path("open.kv5d"), FileVersion::k2015, dialogs);
  project.Title = "Edited, not saved";
  const std::string before = WholeFileText();
  const std::string stage2 = ReadText(Path("open.st2"));

  const std::string path = Path(std::string("bad") + (c.example ? ".kv5d" : "-missing.kv5d"));
  if (c.example) WriteText(path, Changed(ReadText(kExamples / c.example), c));
  try {
    OpenProject(project, path, FileVersion::k2015, dialogs);
    ADD_FAILURE() << "opened";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.what(), Message(path, c.detail));
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(project.DataFileName, Path("open.kv5d"));
  EXPECT_EQ(project.StageCount, 3);
  EXPECT_EQ(WholeFileText(), before);
  EXPECT_EQ(ReadText(Path("open.st2")), stage2);
  // Nothing was cut from the file that could not be read.
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(fs::exists(StageFilePath(path, k))) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFileTest,
    ::testing::Values(
        UnreadableFile{"Missing", nullptr, "", "", "The file does not exist."},
        // Any text file: the title line is taken, the control record is not there.
        UnreadableFile{"NotADataFile", "cantilever-sheet-pile/cantilever.kv5d",
                       "1 0\t1\t0\t1\t1 7 1 0 0", "Notes on the wall, not data",
                       "Error on Line 2 Item 1\nAn integer was expected but not found."},
        UnreadableFile{"EndsEarly", "cantilever-sheet-pile/cantilever.kv5d", "144\t39.996\n", "...",
                       "Error after Line 8, the end of the file\n"
                       "More values were expected. This file is either invalid or incomplete."},
        UnreadableFile{"UnreadableValue", "cantilever-sheet-pile/cantilever.kv5d",
                       "60 6\t10\t0.00001\t144", "60 6\t10\t0.00001\t1x4",
                       "Error on Line 3 Item 5\n"
                       "A floating point number was expected but not found."},
        UnreadableFile{"CountBeyondTheFile", "cantilever-sheet-pile/cantilever.kv5d", "\n0\n0\n3\n",
                       "\n0\n0\n30000\n",
                       "Error on Line 7\nA row count that the rest of the file can fill was "
                       "expected but not found."},
        // A later stage is read before the file is taken: its line counts
        // from the top of the whole file.
        UnreadableFile{"UnreadableValueInStage2", "three-stage-excavation/excavation.kv5d",
                       "60 6\t10\t0.00001\t144", "60 6\t10\t0.00001\t14x",
                       "Error on Line 168 Item 5\n"
                       "A floating point number was expected but not found."},
        UnreadableFile{"StagesMissing", "three-stage-excavation/excavation.kv5d", " Stage No : 3",
                       " Stage No - 3",
                       "Error after Line 399, the end of the file\n"
                       "Stage 3 of 3 was expected (a line holding \" Stage No :\")."}),
    [](const auto& p) { return p.param.name; });

TEST_F(ProjectTest, AStagedFileReadCompletelyIsCutIntoItsStageFiles) {
  fs::copy_file(kExamples / "three-stage-excavation" / "excavation.kv5d", Path("ok.kv5d"));
  OpenProject(project, Path("ok.kv5d"), FileVersion::k2015, dialogs);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(project.StageCount, 3);
  EXPECT_EQ(project.CurrentStage, 1);
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(ReadText(Path("ok.st1")) + ReadText(Path("ok.st2")) + ReadText(Path("ok.st3")),
            ReadText(Path("ok.kv5d")));
}

}  // namespace
}  // namespace korvex::project::testing
