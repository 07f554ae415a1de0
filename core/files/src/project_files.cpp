/*
 * Reads, checks, opens and saves data files, including staged files whose stages are kept as
 * separate stage files. Opening reads the text once, checks it completely in a scratch project,
 * splits it into stage files from a second scratch project, and only then reads it into the real
 * project and loads stage 1. Stage texts of layouts other than 2015 are read with their layout
 * flags and written back, so the stage files end in the 2015 layout. Saving stores the shown stage
 * first. It then joins the stage files, or writes the single problem, through WriteFileReplacing.
 */
#include "korvex/files/project_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/data_file_writer.h"
#include "korvex/files/project_stages.h"
#include "korvex/files/replacing_file.h"
#include "korvex/files/staged_file.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/tables/table_error.h"

namespace korvex::project {

DataFileError::DataFileError(const std::string& path, const std::string& detail)
    : ProjectFileError("Data file: " + path + " cannot be read.\n" + detail +
                       "\nCheck the file in a text editor, or open another data file.") {}

namespace {

// Opens in binary mode, so any carriage returns stay in the text and are removed later, line by
// line. Every failure becomes a DataFileError naming the path.
std::string ReadFileText(const std::string& path) {
  std::error_code ec;
  // A path that cannot be queried counts as missing, since the error-code overload returns false.
  if (!std::filesystem::exists(path, ec)) throw DataFileError(path, "The file does not exist.");
  if (std::filesystem::is_directory(path, ec)) throw DataFileError(path, "It is a folder.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataFileError(path, "The file cannot be opened.");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataFileError(path, "The file cannot be read to its end.");
  return text.str();
}

std::vector<std::string> StagesOf(const std::string& text) {
  std::istringstream in(text);
  return SplitStages(in);
}

// A final line without a newline still counts. For example, "a\nb" gives 2, "a\n" gives 1, and ""
// gives 0.
int LineCount(const std::string& text) {
  int n = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

// The stages of a staged file, each read as the stage file it becomes.
void ReadStagesCompletely(TProgramData& scratch, const DataFileText& file) {
  const std::vector<std::string> stages = StagesOf(file.text);
  const int count = scratch.StageCount;
  // For example, if 3 stages are expected but only 2 are found, the message says Stage 3 of 3 was
  // expected.
  if (static_cast<int>(stages.size()) < count)
    throw DataFileError(file.path, "Error after Line " + std::to_string(LineCount(file.text)) +
                                       ", the end of the file\nStage " +
                                       std::to_string(stages.size() + 1) + " of " +
                                       std::to_string(count) + " was expected (a line holding \"" +
                                       kStageMarker + "\").");
  // Set once, because reading a stage does not change the layout: tieback counts exist only in the
  // 2015 layout, and MEI counts in all layouts except 3.0.
  scratch.HasTiebackCount = file.version == FileVersion::k2015;
  scratch.HasMEICount = file.version != FileVersion::k30;
  int first_line = 1;
  for (int k = 1; k <= count; ++k) {
    const std::string& stage = stages[static_cast<std::size_t>(k - 1)];
    if (auto error = ReadStageFileText(scratch, stage, first_line))
      throw DataFileError(file.path, *error);
    first_line += LineCount(stage);
  }
}

// Deletes every stage file of the name, then writes each stage text found, up to StageCount,
// unchanged. Stages beyond the count are ignored. Returns false if any stage failed to read or
// stages were missing.
bool SplitStagedText(TProgramData& project, const std::string& text, FileVersion version,
                     UserDialogs& dialogs) {
  const std::vector<std::string> stages = StagesOf(text);
  DeleteStageFiles(project.DataFileName, 1);
  const int count = project.StageCount;
  const int found = std::min(count, static_cast<int>(stages.size()));
  for (int k = 1; k <= found; ++k)
    WriteFileReplacing(project.StageFilePath(k),
                       [&](std::ostream& out) { out << stages[static_cast<std::size_t>(k - 1)]; });

  bool ok = true;
  if (version != FileVersion::k2015) {
    project.HasTiebackCount = false;
    project.HasMEICount = version == FileVersion::k2013;
    for (int k = 1; k <= found; ++k) {
      project.CurrentStage = k;
      // Reading a stage sets nothing of the layout; writing sets the 2015 one.
      const bool has_mei = project.HasMEICount;
      // The read comes before && ok, so every stage is still read and saved after an earlier one
      // fails.
      ok = ReadStageFile(project, project.StageFilePath(k), dialogs) && ok;
      // Writing sets the 2015 flags, so the next two lines restore the old layout before the next
      // stage is read.
      SaveStage(project);
      project.HasMEICount = has_mei;
      project.HasTiebackCount = false;
    }
  }
  project.HasMEICount = project.HasTiebackCount = true;
  // Each missing stage is copied from the one before it. For example, with 4 expected and 2 found,
  // stage 3 copies stage 2, then stage 4 copies stage 3.
  if (found < count) {
    dialogs.Warning("This file is either invalid or incomplete.");
    ok = false;
    for (int k = found + 1; k <= count; ++k) {
      project.CurrentStage = k - 1;
      LoadStage(project, dialogs);
      project.CurrentStage = k;
      SaveStage(project);
    }
  }
  project.CurrentStage = 1;
  LoadStage(project, dialogs);
  project.SetModified(false);
  return ok;
}

}  // namespace

// Throws before any project is touched, so a bad file leaves the open project unchanged.
DataFileText ReadDataFileCompletely(const ProjectTables& tables, const std::string& path,
                                    FileVersion version) {
  DataFileText file{path, version, ReadFileText(path)};
  CheckDataFileText(tables, file);
  return file;
}

void CheckDataFileText(const ProjectTables& tables, const DataFileText& file) {
  // The scratch project starts blank, so nothing from the open project affects the check.
  const auto blank = tables.Blank();
  TProgramData scratch(*blank);
  if (auto error = ReadWholeFileText(scratch, file.text, file.version))
    throw DataFileError(file.path, *error);
  if (scratch.StageCount > 1) ReadStagesCompletely(scratch, file);
}

// Returns no texts for an unstaged file. resize drops extra stages and pads missing ones with
// empty strings.
std::vector<std::string> StageTextsOf(const ProjectTables& tables, const DataFileText& file) {
  const auto blank = tables.Blank();
  TProgramData scratch(*blank);
  ReadWholeFileText(scratch, file.text, file.version);
  if (scratch.StageCount < 2) return {};
  std::vector<std::string> stages = StagesOf(file.text);
  stages.resize(static_cast<std::size_t>(scratch.StageCount));
  if (file.version == FileVersion::k2015) return stages;
  // As the stage files of an older layout are converted when a file is
  // opened: each read in its layout over the one before and written back.
  int first_line = 1;
  // The scratch project carries each stage's data into the next read, in the same way that opening
  // a file converts its stages.
  for (int k = 1; k <= scratch.StageCount; ++k) {
    std::string& stage = stages[static_cast<std::size_t>(k - 1)];
    scratch.CurrentStage = k;
    scratch.HasTiebackCount = false;
    scratch.HasMEICount = file.version == FileVersion::k2013;
    ReadStageFileText(scratch, stage, first_line);
    first_line += LineCount(stage);
    std::ostringstream out;
    WriteStageFile(out, scratch);
    stage = out.str();
  }
  return stages;
}

void OpenDataFileText(TProgramData& project, const DataFileText& file, UserDialogs& dialogs,
                      const std::string& data_file_name) {
  // An empty data_file_name means the stage files are named after the file's own path.
  const std::string name = data_file_name.empty() ? file.path : data_file_name;
  // The stage files are cut and written from a project of their own, so a
  // file that cannot be written leaves `project` as it was.
  {
    const auto blank = project.Tables().Blank();
    TProgramData scratch(*blank);
    scratch.DataFileName = name;
    ReadWholeFileText(scratch, file.text, file.version);
    if (scratch.StageCount > 1) SplitStagedText(scratch, file.text, file.version, dialogs);
  }
  // The same text was read completely: nothing here can meet a token error.
  project.DataFileName = name;
  // Stage 1 is loaded on top of the whole-file data just read.
  if (auto error = ReadWholeFileText(project, file.text, file.version)) dialogs.Warning(*error);
  if (project.StageCount > 1) {
    // As the stage files were left: every one in the 2015 layout; stage 1
    // shown.
    project.HasMEICount = project.HasTiebackCount = true;
    project.CurrentStage = 1;
    LoadStage(project, dialogs);
    project.SetModified(false);
  }
}

void OpenProject(TProgramData& project, const std::string& path, FileVersion version,
                 UserDialogs& dialogs) {
  // All checking happens in ReadDataFileCompletely, so a DataFileError is thrown before project is
  // touched.
  OpenDataFileText(project, ReadDataFileCompletely(project.Tables(), path, version), dialogs);
}

// Unlike opening, the text is split without being checked first. An unopenable source throws
// InputOutputError.
bool SplitStagedFile(TProgramData& project, const std::string& source, FileVersion version,
                     UserDialogs& dialogs) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw tables::InputOutputError("Cannot open file " + source);
  std::ostringstream text;
  text << in.rdbuf();
  return SplitStagedText(project, text.str(), version, dialogs);
}

bool NeedsSaveAs(const TProgramData& project) {
  // True for the default name, or for a name whose extension is not the current one.
  return project.DataFileName == kDefaultDataFileName || !HasCurrentExtension(project.DataFileName);
}

namespace {

// stage_source names the data file beside which the stage files still lie. During Save As this is
// the old name, because the files are moved only after the write.
void WriteDataFile(TProgramData& project, const std::string& stage_source) {
  if (project.StageCount > 1) {
    WriteFileReplacing(project.DataFileName, [&](std::ostream& out) {
      JoinStageFiles(out, stage_source, project.StageCount, project.Title);
    });
  } else {
    WriteFileReplacing(project.DataFileName,
                       [&](std::ostream& out) { WriteWholeFile(out, project); });
  }
  // Reached only if the write succeeded, since WriteFileReplacing throws on failure.
  project.SetModified(false);
}

}  // namespace

void SaveProject(TProgramData& project) {
  // Saving the shown stage first makes the joined file include its edits.
  if (project.StageCount > 1) SaveStage(project);
  project.SaveTargetName = project.DataFileName;
  WriteDataFile(project, project.DataFileName);
}

void SaveProjectAs(TProgramData& project, const std::string& path) {
  if (project.StageCount > 1) {
    SaveStage(project);
    // For an unstaged project StageSourceName is left as it was; WriteDataFile reads it only for
    // staged projects.
    project.StageSourceName = project.DataFileName;
  }
  project.DataFileName = path;
  project.SaveTargetName = path;
  WriteDataFile(project, project.StageSourceName);
  // The names are compared without extensions. When they differ, the stage files are moved to the
  // new name, and the shown stage's file name follows them.
  if (project.StageCount > 1 &&
      with_extension(project.StageSourceName, "") != with_extension(path, "")) {
    MoveStageFiles(project.StageSourceName, path, project.StageCount);
    project.StageFileName = project.StageFilePath(project.CurrentStage);
  }
}

}  // namespace korvex::project
