/*
 * Names the package file that goes beside a data file and carries out an export, telling the user
 * through the dialogs how it went.
 */
#include "korvex/package/package_export.h"

#include <filesystem>

namespace korvex::package {

// "walls/pit.dat" gives "walls/pit-package.pdf", and a name without a folder gives
// "pit-package.pdf".
std::string DefaultPackagePath(const std::string& data_file) {
  std::filesystem::path p(data_file);
  const std::string stem = p.stem().string();
  return (p.parent_path() / (stem + "-package.pdf")).string();
}

bool ExportCalculationPackage(const project::ProjectTables& tables, const PackageRequest& request,
                              project::UserDialogs& dialogs) {
  // Without results nothing is written.
  if (!request.analysis) {
    dialogs.Warning(
        "There are no results to put into a calculation package.\n"
        "Run the analysis (Run Analysis), then export the package.");
    return false;
  }
  std::string why;
  int pages = 0;
  if (!WritePackageFile(tables, request, why, &pages)) {
    dialogs.Warning("The calculation package could not be written: " + why +
                    "\nChoose a folder you can write to, or close the file if another program "
                    "has it open, and export it again.");
    return false;
  }
  dialogs.Information("The calculation package was written to " + request.output + " (" +
                      std::to_string(pages) + (pages == 1 ? " page)." : " pages)."));
  return true;
}

}  // namespace korvex::package
