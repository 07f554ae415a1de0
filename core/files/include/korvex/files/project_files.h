#pragma once
// The file side of the Open, Save and Save As commands: reading a data file
// with its stages, writing it unstaged or joined from its stage files.
// Every write goes through a temporary file, so a failed save keeps the
// previous file.
#include <string>
#include <vector>

#include "korvex/files/replacing_file.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::project {

// A data file that cannot be read completely: missing, unreadable, not a
// data file, ending early, or holding a value that is not what the layout
// has there. The message names the file, the line and what was expected
// there; the desktop program, the runner's --convert and the Python module
// show the same text.
class DataFileError : public ProjectFileError {
 public:
  DataFileError(const std::string& path, const std::string& detail);
};

// A data file read completely, every stage of a staged file included.
struct DataFileText {
  std::string path;
  FileVersion version = FileVersion::k2015;
  std::string text;
};

// Reads `path` in the layout `version` into a project of its own, made over
// a blank copy of `tables`, and each stage of a staged file after it. Raises
// DataFileError at the first thing that cannot be read. Touches no project
// and writes no file.
DataFileText ReadDataFileCompletely(const ProjectTables& tables, const std::string& path,
                                    FileVersion version);
// The same check of a file's text already in memory (`file.path` is the
// name the messages give it).
void CheckDataFileText(const ProjectTables& tables, const DataFileText& file);

// The stages of a completely read staged file as their stage files of the
// 2015 layout hold them (stages of an older layout read and written back),
// stage 1 first. Empty for an unstaged file. Touches no project or file.
std::vector<std::string> StageTextsOf(const ProjectTables& tables, const DataFileText& file);

// Makes a completely read file the open project: DataFileName becomes
// `data_file_name` (the file's own path when empty) and a staged file is cut
// into the stage files of that name. Stage files that cannot be written
// raise ProjectFileError before `project` is touched.
void OpenDataFileText(TProgramData& project, const DataFileText& file, UserDialogs& dialogs,
                      const std::string& data_file_name = {});

// Both: a file that cannot be read completely raises DataFileError and
// leaves `project` and the files beside it as they were.
void OpenProject(TProgramData& project, const std::string& path, FileVersion version,
                 UserDialogs& dialogs);

// Cuts the staged file `source` (read as `version`) into the stage files of
// DataFileName: existing stage files are deleted first; stages of an older
// layout are read and written back in the 2015 layout. A file with fewer
// stages than StageCount gets the missing ones as copies of its last stage
// after a warning box. The tables then show stage 1. False when a token
// error was shown.
bool SplitStagedFile(TProgramData& project, const std::string& source, FileVersion version,
                     UserDialogs& dialogs);

// Whether Save must ask for a name: the default name or not ".kv5d".
bool NeedsSaveAs(const TProgramData& project);

// Writes DataFileName: the whole file, or for a staged project the current
// stage and then the stage files joined. Clears the modified flag.
// ProjectFileError when a file cannot be read or written.
void SaveProject(TProgramData& project);

// Saves under `path`: DataFileName becomes `path`; a staged project's stage
// files move to the new name.
void SaveProjectAs(TProgramData& project, const std::string& path);

}  // namespace korvex::project
