/*
 * Gives project tests a fixture that loads the project table definitions from the source tree,
 * builds a TProgramData over them and makes a scratch folder for each test, which the destructor
 * removes. ScriptedDialogs implements UserDialogs by recording every message in shown and
 * answering each question from the front of the answers queue. A test fills answers before calling
 * code that asks, and reads shown afterwards. WarningYesNo, YesNo and YesNoCancel all draw on that
 * one queue in call order.
 */
#pragma once
// A project over the real table definitions, a folder of its own for files,
// and message boxes answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/files/data_file_writer.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project::testing {

namespace fs = std::filesystem;

// Records every box; questions take the next scripted answer (No when the
// script is used up).
class ScriptedDialogs : public UserDialogs {
 public:
  struct Shown {
    std::string kind;  // "information", "warning", "error", "warning-question",
                       // "question"
    std::string text;
  };
  std::vector<Shown> shown;
  std::deque<Answer> answers;

  void Information(const std::string& text) override { shown.push_back({"information", text}); }
  void Warning(const std::string& text) override { shown.push_back({"warning", text}); }
  void Error(const std::string& text) override { shown.push_back({"error", text}); }
  // Takes from the same queue as Ask. An empty queue answers false, and only a scripted kYes
  // counts as yes, so a scripted kCancel also reads as false here.
  bool WarningYesNo(const std::string& text) override {
    shown.push_back({"warning-question", text});
    if (answers.empty()) return false;
    const Answer a = answers.front();
    answers.pop_front();
    return a == Answer::kYes;
  }
  // Reduces the three-way answer to yes or not-yes, so a scripted kCancel gives false.
  bool YesNo(const std::string& text) override { return Ask(text) == Answer::kYes; }
  Answer YesNoCancel(const std::string& text) override { return Ask(text); }

 private:
  // Records the question before reading the queue, so shown lists the box even after the script is
  // used up.
  Answer Ask(const std::string& text) {
    shown.push_back({"question", text});
    if (answers.empty()) return Answer::kNo;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
};

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// KORVEX_SOURCE_DIR has to be defined as a path string when this header is compiled; every path
// below is built from it.
inline const fs::path kSourceDir = KORVEX_SOURCE_DIR;
inline const fs::path kDataDir = kSourceDir / "tests" / "core" / "files" / "data";

// The bundled examples' data files, relative to examples/, sorted.
inline std::vector<std::string> Examples() {
  std::vector<std::string> files;
  // The iteration order of recursive_directory_iterator is unspecified, so the names are sorted
  // below to give the tests a stable order.
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / "examples"))
    if (entry.path().extension() == ".kv5d")
      files.push_back(fs::relative(entry.path(), kSourceDir / "examples").string());
  std::sort(files.begin(), files.end());
  return files;
}

class ProjectTest : public ::testing::Test {
 protected:
  // tables_ is declared before project, so it is initialised first and *tables_ is already valid
  // when project is built over it.
  ProjectTest()
      : tables_(ProjectTables::FromFile(kSourceDir / "core" / "tables" / "definitions" /
                                        "project_tables.ktd")),
        project(*tables_) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised test names hold '/', which would add a directory level; replacing it keeps the
    // name one path component.
    for (char& ch : name)
      if (ch == '/') ch = '_';
    // The random suffix keeps repeated or parallel runs of the same test apart; remove_all clears
    // any leftover folder of the same name first.
    dir = fs::temp_directory_path() /
          ("korvex-project-" + name + "-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ProjectTest() override { fs::remove_all(dir); }

  ProjectTables& tables() const { return *tables_; }
  // Serialises the whole project through WriteWholeFile into memory, so tests can compare file
  // text without touching the disk.
  std::string WholeFileText() {
    std::ostringstream out;
    WriteWholeFile(out, project);
    return out.str();
  }
  // Only joins the name under dir; nothing is created.
  std::string Path(const std::string& name) const { return (dir / name).string(); }

 private:
  std::unique_ptr<ProjectTables> tables_;

 protected:
  TProgramData project;
  ScriptedDialogs dialogs;
  fs::path dir;
};

}  // namespace korvex::project::testing
