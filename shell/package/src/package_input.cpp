/*
 * Loads a data file into one program-data object per construction stage. The file is first read
 * and checked whole. Each object then gets the whole file's data, and each stage after the first
 * is overlaid with its own stage text. Line numbers carry on from stage to stage, so errors point
 * at the right line of the file. Stages() hands out the objects, which StageProjects owns.
 */
#include "korvex/package/package_input.h"

#include <algorithm>
#include <sstream>

#include "korvex/project/data_file_reader.h"
#include "korvex/project/project_files.h"
#include "korvex/project/staged_file.h"

namespace korvex::package {
namespace {

// Lines in text, counting an unterminated last line: "a\nb" and "a\nb\n" both give 2, and "" gives
// 0.
int LineCount(const std::string& text) {
  int n = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

}  // namespace

StageProjects::StageProjects(const project::ProjectTables& tables, const std::string& path) {
  const project::FileVersion version = project::FileVersionForPath(path);
  // Checks the whole file, every stage included, before anything is kept.
  const project::DataFileText file = project::ReadDataFileCompletely(tables, path, version);
  std::istringstream in(file.text);
  const std::vector<std::string> parts = project::SplitStages(in);
  const auto read_first = [&] {
    tables_.push_back(tables.Blank());
    projects_.push_back(std::make_unique<project::TProgramData>(*tables_.back()));
    project::TProgramData& p = *projects_.back();
    if (auto error = project::ReadWholeFileText(p, file.text, version))
      throw project::DataFileError(path, *error);
    p.DataFileName = path;
    return &p;
  };
  const int count = read_first()->StageCount;
  int first_line = parts.empty() ? 1 : 1 + LineCount(parts.front());
  for (int k = 2; k <= count && k <= static_cast<int>(parts.size()); ++k) {
    project::TProgramData& p = *read_first();
    p.HasTiebackCount = version == project::FileVersion::k2015;
    p.HasMEICount = version != project::FileVersion::k30;
    p.CurrentStage = k;
    const std::string& stage = parts[static_cast<std::size_t>(k - 1)];
    if (auto error = project::ReadStageFileText(p, stage, first_line))
      throw project::DataFileError(path, *error);
    first_line += LineCount(stage);
  }
}

std::vector<const project::TProgramData*> StageProjects::Stages() const {
  std::vector<const project::TProgramData*> out;
  for (const auto& p : projects_) out.push_back(p.get());
  return out;
}

}  // namespace korvex::package
