// Saving through a temporary file keeps the previous file on failure.
#include "korvex/files/replacing_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "korvex/files/project_files.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using ReplacingFileTest = ProjectTest;

// On success the writer's output ends up in a.txt and the temporary a.txt.saving must not be left
// behind.
TEST_F(ReplacingFileTest, ReplacesTheFileWhenTheWriteSucceeds) {
  WriteText(Path("a.txt"), "old\n");
  WriteFileReplacing(Path("a.txt"), [](std::ostream& out) { out << "new\n"; });
  EXPECT_EQ(ReadText(Path("a.txt")), "new\n");
  EXPECT_FALSE(fs::exists(Path("a.txt.saving")));
}

TEST_F(ReplacingFileTest, AFailingWriteKeepsTheOldFile) {
  WriteText(Path("a.txt"), "old\n");
  // The writer throws after writing half a line; its own exception must reach the caller as
  // thrown.
  EXPECT_THROW(WriteFileReplacing(Path("a.txt"),
                                  [](std::ostream& out) {
                                    out << "half";
                                    throw std::runtime_error("disk full");
                                  }),
               std::runtime_error);
  // The old contents survive, and the partial temporary is removed.
  EXPECT_EQ(ReadText(Path("a.txt")), "old\n");
  EXPECT_FALSE(fs::exists(Path("a.txt.saving")));
}

TEST_F(ReplacingFileTest, AFolderThatDoesNotExistIsAFileError) {
  // A missing folder surfaces as ProjectFileError, not as an uncaught stream failure.
  EXPECT_THROW(WriteFileReplacing(Path("no/such/a.txt"), [](std::ostream&) {}), ProjectFileError);
}

TEST_F(ReplacingFileTest, AStagedSaveWithAMissingStageFileKeepsTheDataFile) {
  // With two stages the save needs a file for each stage.
  project.DataFileName = Path("wall.kv5d");
  project.StageCount = 2;
  WriteText(project.DataFileName, "previous contents\n");
  // Stage 1 is written by the save; stage 2 has no file.
  EXPECT_THROW(SaveProject(project), ProjectFileError);
  EXPECT_EQ(ReadText(project.DataFileName), "previous contents\n");
}

}  // namespace
}  // namespace korvex::project::testing
