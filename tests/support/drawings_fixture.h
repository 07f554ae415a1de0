#pragma once
// Projects for the drawing tests: the real table definitions, the bundled
// examples, and deflection profiles from a real engine run of an example
// (the runner beside the tests writes the plot file; its last result block
// is the profile).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/files/project_files.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/scene/scene.h"

namespace korvex::drawings::testing {

namespace fs = std::filesystem;

inline fs::path SourceDir() {
  if (const char* s = std::getenv("KORVEX_SOURCE_DIR")) return s;
#ifdef KORVEX_SOURCE_DIR
  return KORVEX_SOURCE_DIR;
#else
  return ".";
#endif
}

inline fs::path BinDir() {
  if (const char* s = std::getenv("KORVEX_BIN_DIR")) return s;
#ifdef KORVEX_BIN_DIR
  return KORVEX_BIN_DIR;
#else
  return ".";
#endif
}

// Messages go nowhere; questions are answered No.
class SilentDialogs : public project::UserDialogs {
 public:
  std::vector<std::string> shown;
  void Information(const std::string& text) override { shown.push_back(text); }
  void Warning(const std::string& text) override { shown.push_back(text); }
  bool YesNo(const std::string& text) override {
    shown.push_back(text);
    return false;
  }
  project::Answer YesNoCancel(const std::string& text) override {
    shown.push_back(text);
    return project::Answer::kNo;
  }
};

// The bundled examples: folder and data file.
struct Example {
  const char* folder;
  const char* file;
};
inline const std::vector<Example>& Examples() {
  static const std::vector<Example> all = {
      {"cantilever-sheet-pile", "cantilever.kv5d"},
      {"sheet-pile-sand-generated", "sheet-pile-sand.kv5d"},
      {"socketed-wall-weak-rock", "socketed-wall.kv5d"},
      {"soldier-pile-stiff-clay-si", "soldier-pile-clay.kv5d"},
      {"three-stage-excavation", "excavation.kv5d"},
      {"tied-back-layered-trapezoidal", "tied-back-layered.kv5d"},
      {"tied-back-soldier-pile", "soldier-pile.kv5d"},
  };
  return all;
}

// A folder of its own under the temporary directory, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag)
      : path_(fs::temp_directory_path() /
              ("korvex-drawings-" + tag + "-" + std::to_string(std::random_device{}()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A project over the real table definitions.
class ProjectHolder {
 public:
  ProjectHolder()
      : tables_(project::ProjectTables::FromFile(SourceDir() / "core" / "tables" / "definitions" /
                                                 "project_tables.ktd")),
        project_(std::make_unique<project::TProgramData>(*tables_)) {}
  project::TProgramData& project() { return *project_; }
  project::ProjectTables& tables() { return *tables_; }

  // Opens a bundled example copied into `folder` (stage files land there).
  bool OpenExample(const Example& e, const fs::path& folder) {
    const fs::path copy = folder / e.file;
    fs::copy_file(SourceDir() / "examples" / e.folder / e.file, copy,
                  fs::copy_options::overwrite_existing);
    // A file that cannot be read raises project::DataFileError.
    project::OpenProject(*project_, copy.string(), project::FileVersionForPath(copy.string()),
                         dialogs_);
    return true;
  }

 private:
  std::unique_ptr<project::ProjectTables> tables_;
  std::unique_ptr<project::TProgramData> project_;
  SilentDialogs dialogs_;
};

// Runs the engine on an example (copied into `folder`) with the runner and
// returns the deflection profile of its last problem.
inline DeflectionProfile RunExample(const Example& e, const fs::path& folder) {
  const fs::path copy = folder / e.file;
  fs::copy_file(SourceDir() / "examples" / e.folder / e.file, copy,
                fs::copy_options::overwrite_existing);
  const std::string command = "\"" + (BinDir() / "korvex-run").string() + "\" \"" + copy.string() +
                              "\" > \"" + (folder / "run.txt").string() + "\" 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  fs::path plot = copy;
  plot.replace_extension(".kv5p");
  return ReadLastDeflectionProfile(plot.string());
}

}  // namespace korvex::drawings::testing
