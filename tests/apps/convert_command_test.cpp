// korvex-run --convert: old layouts to the current one, end to end.
#include "convert_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using korvex::run::run_convert;

// KORVEX_SOURCE_DIR comes from the build; the input files, expected outputs and table definitions
// are all found under it.
const fs::path kSource = KORVEX_SOURCE_DIR;
const fs::path kData = kSource / "tests" / "core" / "files" / "data";
const fs::path kDefinitions = kSource / "core" / "tables" / "definitions" / "project_tables.ktd";

// Read in binary mode, so comparisons cover every byte, line endings included.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConvertCommand : public ::testing::Test {
 protected:
  // The folder name joins the test's name with a random number so concurrent runs do not share a
  // folder. Any leftover folder is removed before use, and the destructor removes it again.
  ConvertCommand() {
    dir_ = fs::temp_directory_path() /
           ("korvex-convert-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ConvertCommand() override { fs::remove_all(dir_); }

  // Both streams are cleared so each check sees only this call's messages; returns run_convert's
  // exit status.
  int Convert(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return run_convert(args, kDefinitions, out_, err_);
  }
  // Copies a fixture into the temporary folder and returns the copy's path, so conversions never
  // write into the source tree.
  std::string In(const std::string& name) {
    fs::copy_file(kData / name, dir_ / name, fs::copy_options::overwrite_existing);
    return (dir_ / name).string();
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(ConvertCommand, ChoosesTheLayoutByExtensionAndConvertsAgainUnchanged) {
  const std::string target = (dir_ / "curves.kv5d").string();
  ASSERT_EQ(Convert({In("curves-2013.kv4d"), target}), 0) << err_.str();
  const std::string expected = ReadText(kData / "curves-2013.expected.kv5d");
  EXPECT_EQ(ReadText(target), expected);
  const std::string again = (dir_ / "again.kv5d").string();
  // Converting the output again gives the same bytes, which shows the first result is already in
  // the current layout.
  ASSERT_EQ(Convert({target, again}), 0) << err_.str();
  EXPECT_EQ(ReadText(again), expected);
}

TEST_F(ConvertCommand, The20LayoutIsChosenByOption) {
  const std::string target = (dir_ / "layers.kv5d").string();
  // A .kvd file is not recognised by its extension alone, so the layout is named by option.
  ASSERT_EQ(Convert({"--layout", "2.0", In("thicknesses-20.kvd"), target}), 0) << err_.str();
  EXPECT_EQ(ReadText(target), ReadText(kData / "thicknesses-20.expected.kv5d"));
}

TEST_F(ConvertCommand, AStagedFileGetsItsStageFilesBesideTheOutput) {
  const std::string source = In("staged-2013.kv4d");
  fs::create_directories(dir_ / "out");
  const std::string target = (dir_ / "out" / "cut.kv5d").string();
  ASSERT_EQ(Convert({source, target}), 0) << err_.str();
  EXPECT_EQ(ReadText(target), ReadText(kData / "staged-2013.expected.kv5d"));
  // Stage files take the output's stem with .st1 and .st2 beside it.
  EXPECT_TRUE(fs::exists(dir_ / "out" / "cut.st1"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "cut.st2"));
  // Nothing is left beside the input.
  EXPECT_FALSE(fs::exists(dir_ / "staged-2013.st1"));
  EXPECT_EQ(ReadText(source), ReadText(kData / "staged-2013.kv4d"));
}

TEST_F(ConvertCommand, ATokenErrorWritesNothing) {
  const fs::path bad = dir_ / "bad.kv5d";
  // The second line's items are 1, 0, 1 and x, so item 4 is where an integer is missing.
  std::ofstream(bad) << "Title\n1 0\t1\tx\n";
  const std::string target = (dir_ / "out.kv5d").string();
  EXPECT_EQ(Convert({bad.string(), target}), 1);
  // The message the program and the Python module give.
  EXPECT_EQ(err_.str(), "Data file: " + bad.string() +
                            " cannot be read.\nError on Line 2 Item 4\nAn integer was expected "
                            "but not found.\nCheck the file in a text editor, or open another "
                            "data file.\nkorvex-run: " +
                            bad.string() + " not converted\n");
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(ConvertCommand, AStagedFileWithABadStageWritesNothing) {
  // Stage 2 of 2 holds a value that is not a number.
  std::string text = ReadText(kData / "staged-2013.kv4d");
  const auto stage2 = text.find(" Stage No : 2");
  ASSERT_NE(stage2, std::string::npos);
  // The line after the stage heading is its control record; an x put at its start makes the first
  // item non-numeric.
  const auto line = text.find('\n', stage2) + 1;  // the control record of stage 2
  text.insert(line, "x");
  const fs::path bad = dir_ / "bad.kv4d";
  std::ofstream(bad, std::ios::binary) << text;
  const std::string target = (dir_ / "out.kv5d").string();
  EXPECT_EQ(Convert({bad.string(), target}), 1);
  EXPECT_NE(err_.str().find("Data file: " + bad.string() + " cannot be read.\nError on Line "),
            std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists(target));
  // No stage file is written, either beside the output or beside the input.
  for (const char* stage : {"out.st1", "out.st2", "bad.st1", "bad.st2"})
    EXPECT_FALSE(fs::exists(dir_ / stage)) << stage;
}

// Exit status 2 is for usage errors (one argument, an unknown layout); status 1 is for an input
// that cannot be read.
TEST_F(ConvertCommand, UsageErrors) {
  EXPECT_EQ(Convert({"only-one.kv5d"}), 2);
  EXPECT_EQ(Convert({"--layout", "1.0", "a.kvd", "b.kv5d"}), 2);
  EXPECT_NE(err_.str().find("unknown layout 1.0"), std::string::npos);
  EXPECT_EQ(Convert({(dir_ / "missing.kv5d").string(), (dir_ / "b.kv5d").string()}), 1);
  EXPECT_FALSE(fs::exists(dir_ / "b.kv5d"));
}

TEST_F(ConvertCommand, TheRunnerHandsTheCommandOn) {
  const std::string target = (dir_ / "via-runner.kv5d").string();
  const std::string command = std::string(KORVEX_RUN) + " --convert --layout 3.0 " +
                              In("legacy-surcharge-30.kvd") + " " + target + " > /dev/null";
  // std::system returns 0 only if the runner, started through the shell with its standard output
  // discarded, exits with status 0.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadText(target), ReadText(kData / "legacy-surcharge-30.expected.kv5d"));
}

}  // namespace
