// Round trips an engineer relies on: every example opened and saved comes
// out unchanged, older layouts convert to the 2015 files expected and stay
// unchanged when opened and saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "korvex/files/project_files.h"
#include "korvex/files/project_stages.h"
#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

// Gives a parameter name gtest accepts: the file's stem with every character that is not a letter
// or digit turned into '_', so staged-2013.kv4d becomes staged_2013.
std::string TestName(const std::string& path) {
  std::string name = fs::path(path).stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
  return name;
}

class ExampleRoundTrip : public ProjectTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // Copies an example from the source tree into the test folder under its bare file name,
  // rewriting each '\n' as line_end so one example can be tried with other line endings, and
  // returns the copy's path.
  std::string CopyExample(const std::string& line_end = "\n") {
    const std::string original = ReadText(kSourceDir / "examples" / GetParam());
    std::string text;
    for (char ch : original) text += ch == '\n' ? line_end : std::string(1, ch);
    const std::string copy = Path(fs::path(GetParam()).filename().string());
    WriteText(copy, text);
    return copy;
  }
};

TEST_P(ExampleRoundTrip, OpenedAndSavedUnchanged) {
  const std::string copy = CopyExample();
  const std::string original = ReadText(copy);
  // A current-layout example must open and save without raising any dialog, and the saved bytes
  // must equal the copy's.
  ASSERT_NO_THROW(OpenProject(project, copy, FileVersion::k2015, dialogs));
  SaveProject(project);
  EXPECT_EQ(ReadText(copy), original);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(ExampleRoundTrip, EveryStageShownAndSavedUnchanged) {
  const std::string copy = CopyExample();
  const std::string original = ReadText(copy);
  ASSERT_NO_THROW(OpenProject(project, copy, FileVersion::k2015, dialogs));
  // Switching from the last stage down to the first makes every stage load in turn, so each
  // stage's data passes through a switch before the save.
  for (int k = project.StageCount; k >= 1; --k) SwitchStage(project, k, dialogs);
  SaveProject(project);
  EXPECT_EQ(ReadText(copy), original);
}

TEST_P(ExampleRoundTrip, CrLfLinesReadTheSame) {
  const std::string lf = ReadText(kSourceDir / "examples" / GetParam());
  const std::string copy = CopyExample("\r\n");
  ASSERT_NO_THROW(OpenProject(project, copy, FileVersion::k2015, dialogs));
  SaveProject(project);
  // The CRLF copy must save with the LF line ends of the source example, byte for byte.
  EXPECT_EQ(ReadText(copy), lf);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRoundTrip, ::testing::ValuesIn(Examples()),
                         [](const auto& p) { return TestName(p.param); });

// One conversion case: the old file in the data folder, the layout to read it with, and the
// expected current-layout file beside it.
struct OldLayout {
  std::string file;
  FileVersion version;
  std::string expected;
};

class OldLayoutRoundTrip : public ProjectTest, public ::testing::WithParamInterface<OldLayout> {};

TEST_P(OldLayoutRoundTrip, ConvertsAndThenStaysUnchanged) {
  const OldLayout& c = GetParam();
  const std::string source = Path(c.file);
  // Working on a copy keeps the data folder's file for the comparison below, which shows that
  // saving under a new name leaves the source untouched.
  fs::copy_file(kDataDir / c.file, source);
  ASSERT_NO_THROW(OpenProject(project, source, c.version, dialogs));
  const std::string converted = Path("converted.kv5d");
  SaveProjectAs(project, converted);
  EXPECT_EQ(ReadText(converted), ReadText(kDataDir / c.expected));
  EXPECT_EQ(ReadText(source), ReadText(kDataDir / c.file));

  // The converted file is reopened in the layout its .kv5d extension selects and must save back
  // identically, with no dialog shown.
  ASSERT_NO_THROW(OpenProject(project, converted, FileVersionForPath(converted), dialogs));
  SaveProject(project);
  EXPECT_EQ(ReadText(converted), ReadText(kDataDir / c.expected));
  EXPECT_TRUE(dialogs.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OldLayoutRoundTrip,
    ::testing::Values(
        OldLayout{"curves-2013.kv4d", FileVersion::k2013, "curves-2013.expected.kv5d"},
        OldLayout{"staged-2013.kv4d", FileVersion::k2013, "staged-2013.expected.kv5d"},
        OldLayout{"legacy-surcharge-30.kvd", FileVersion::k30, "legacy-surcharge-30.expected.kv5d"},
        // Stage 2 carries a legacy surcharge, read in the stage's own layout.
        OldLayout{"staged-30.kvd", FileVersion::k30, "staged-30.expected.kv5d"},
        OldLayout{"thicknesses-20.kvd", FileVersion::k20, "thicknesses-20.expected.kv5d"}),
    [](const auto& p) { return TestName(p.param.file); });

TEST(FileVersionForPath, ChoosesTheLayoutByExtension) {
  EXPECT_EQ(FileVersionForPath("a/b.kv4d"), FileVersion::k2013);
  // The extension is matched regardless of case, and a name without an extension falls back to the
  // 2015 layout.
  EXPECT_EQ(FileVersionForPath("B.KVD"), FileVersion::k30);
  EXPECT_EQ(FileVersionForPath("c.kv5d"), FileVersion::k2015);
  EXPECT_EQ(FileVersionForPath("no-extension"), FileVersion::k2015);
}

}  // namespace
}  // namespace korvex::project::testing
