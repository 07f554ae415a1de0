#pragma once
// The input a package shows: every stage of a data file read into a project
// of its own (one project for an unstaged file), over blank copies of the
// shell's tables. Reading touches no open project and writes no file.
#include <memory>
#include <string>
#include <vector>

#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace korvex::package {

class StageProjects {
 public:
  // Reads `path` (in the layout its extension tells) completely. Raises
  // project::DataFileError when it cannot be read.
  StageProjects(const project::ProjectTables& tables, const std::string& path);
  // The same from the file's text as a run analysed it (`path` names it in
  // the projects and in the messages).
  StageProjects(const project::ProjectTables& tables, const std::string& path,
                const std::string& text, project::FileVersion version);

  // The projects of the stages, in order.
  std::vector<const project::TProgramData*> Stages() const;

 private:
  void Read(const project::ProjectTables& tables, const std::string& path, const std::string& text,
            project::FileVersion version);

  std::vector<std::unique_ptr<project::ProjectTables>> tables_;
  std::vector<std::unique_ptr<project::TProgramData>> projects_;
};

}  // namespace korvex::package
