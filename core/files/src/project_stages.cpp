/*
 * Keeps the stage being edited in the project and every other stage in its own stage file,
 * exchanging them through SaveStage and LoadStage. CurrentStage decides which file is read or
 * written, so it must be set before each call. LoadStage does nothing when the stage file is
 * missing and leaves the project's data in place. A following SaveStage therefore copies that
 * data, and several functions here rely on this to create stages.
 */
#include "korvex/files/project_stages.h"

#include <algorithm>
#include <filesystem>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/data_file_writer.h"
#include "korvex/files/replacing_file.h"
#include "korvex/files/staged_file.h"

namespace korvex::project {

std::string StageStatusText(int stage) {
  return "Construction Stage Number: " + std::to_string(stage);
}

void SaveStage(TProgramData& project) {
  project.StageFileName = project.StageFilePath(project.CurrentStage);
  WriteFileReplacing(project.StageFileName,
                     [&](std::ostream& out) { WriteStageFile(out, project); });
}

// A missing stage file is not an error; the project keeps the data it already holds.
void LoadStage(TProgramData& project, UserDialogs& dialogs) {
  project.StageFileName = project.StageFilePath(project.CurrentStage);
  std::error_code ec;
  if (std::filesystem::exists(project.StageFileName, ec))
    ReadStageFile(project, project.StageFileName, dialogs);
}

void SwitchStage(TProgramData& project, int k, UserDialogs& dialogs) {
  if (k == project.CurrentStage) return;
  // Switching only moves data between memory and files, so the modified flag is put back
  // afterwards.
  const bool modified = project.IsModified();
  SaveStage(project);
  project.CurrentStage = k;
  LoadStage(project, dialogs);
  project.SetModified(modified);
}

void CopyStageFromPrevious(TProgramData& project, UserDialogs& dialogs) {
  const int k = project.CurrentStage;
  if (k < 2) return;
  if (!dialogs.YesNo("Do you want to copy all information from Stage " + std::to_string(k - 1) +
                     " to Stage " + std::to_string(k)))
    return;
  // Loads stage k-1 into the project and saves it as stage k, which the project then shows.
  project.CurrentStage = k - 1;
  LoadStage(project, dialogs);
  project.CurrentStage = k;
  SaveStage(project);
}

void ChangeStageCount(TProgramData& project, int n, UserDialogs& dialogs) {
  // For example, 0 becomes 1, and a value above kMaxStages becomes kMaxStages.
  n = std::clamp(n, 1, kMaxStages);
  const int old = project.StageCount;
  // The stage shown keeps its edits before other stages are loaded.
  if (old > 1 && n != old) SaveStage(project);
  project.StageCount = n;
  // Going to or from a single stage, or having fewer stages, returns the view to stage 1.
  if (n == 1 || old == 1 || n < old) project.CurrentStage = 1;
  if (n == 1) {
    // A single-stage project keeps no stage files, so all of them are removed.
    DeleteStageFiles(project.DataFileName, 1);
    return;
  }
  if (n != old) {
    const int current = project.CurrentStage;
    // Only stages 1..old belong to the project; a file of a stage above
    // them (or any stage file of an unstaged project) is left over from
    // another project of that name, and the new stage is made from the
    // stage before it instead.
    for (int k = 1; k <= n; ++k) {
      project.CurrentStage = k;
      // Stages above old are not loaded, so they save the data of the stage before them. For
      // example, going from 2 to 4 stages makes stages 3 and 4 copies of stage 2.
      if (old > 1 && k <= old) LoadStage(project, dialogs);
      SaveStage(project);
    }
    project.CurrentStage = current;
    LoadStage(project, dialogs);
    project.SetModified(true);
  }
  // Removes the files above the new count, e.g. stages 4 and 5 when going from 5 to 3.
  DeleteStageFiles(project.DataFileName, n + 1);
}

// Each existing stage file is loaded, converted and saved. The shown stage is converted last,
// after its own file has been saved and reloaded.
void SwitchUnitSystem(TProgramData& project, int n, UserDialogs& dialogs) {
  if (project.StageCount < 2) {
    project.SetUnitSystem(n);
    return;
  }
  const bool modified = project.IsModified();
  const int current = project.CurrentStage;
  SaveStage(project);
  for (int k = 1; k <= project.StageCount; ++k) {
    std::error_code ec;
    if (k == current || !std::filesystem::exists(project.StageFilePath(k), ec)) continue;
    project.CurrentStage = k;
    LoadStage(project, dialogs);
    project.SetUnitSystem(n);
    SaveStage(project);
  }
  project.CurrentStage = current;
  LoadStage(project, dialogs);
  const int before = project.UnitSystem();
  project.SetUnitSystem(n);
  // Marked modified if it already was, or if the unit system actually changed.
  project.SetModified(modified || project.UnitSystem() != before);
}

}  // namespace korvex::project
