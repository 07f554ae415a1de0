/*
 * Reads a staged data file into one project per stage. Each stage's project starts from a blank
 * copy of the tables. The whole file text is read into it, which gives stage 1 and the stage
 * count, and for stages 2 onward that stage's part is then read over it. Any read error is thrown
 * as a DataFileError naming the path. The object owns the projects, and the pointers Stages hands
 * out stay valid only while the object lives.
 */
#include "korvex/package/package_input.h"

#include <algorithm>
#include <sstream>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/project_files.h"
#include "korvex/files/staged_file.h"

namespace korvex::package {
namespace {

// "a\nb" and "a\nb\n" both count 2 lines, and "" counts 0.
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
  Read(tables, path, file.text, version);
}

StageProjects::StageProjects(const project::ProjectTables& tables, const std::string& path,
                             const std::string& text, project::FileVersion version) {
  Read(tables, path, text, version);
}

void StageProjects::Read(const project::ProjectTables& tables, const std::string& path,
                         const std::string& text, project::FileVersion version) {
  std::istringstream in(text);
  const std::vector<std::string> parts = project::SplitStages(in);
  // Every stage starts as the whole file's first stage (title, unit system,
  // stage count); a later stage then reads its own part over it.
  const auto read_first = [&] {
    tables_.push_back(tables.Blank());
    projects_.push_back(std::make_unique<project::TProgramData>(*tables_.back()));
    project::TProgramData& p = *projects_.back();
    if (auto error = project::ReadWholeFileText(p, text, version))
      throw project::DataFileError(path, *error);
    p.DataFileName = path;
    return &p;
  };
  const int count = read_first()->StageCount;
  // With a count of 3 and only 2 parts, this reports that stage 3 of 3 was expected.
  if (count > static_cast<int>(parts.size()))
    throw project::DataFileError(
        path, "Stage " + std::to_string(parts.size() + 1) + " of " + std::to_string(count) +
                  " was expected (a line holding \"" + project::kStageMarker + "\").");
  // Line numbers run through the whole file, so errors point at the file's own lines. A first part
  // of 40 lines puts stage 2's first line at 41.
  int first_line = 1 + LineCount(parts.front());
  for (int k = 2; k <= count; ++k) {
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
