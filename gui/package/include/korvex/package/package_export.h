#pragma once
// The desktop program's File > Export Calculation Package... command, apart
// from its file dialog: where the package goes by default, and writing it
// with a message that says how it went.
//
//   const QString pdf = QFileDialog::getSaveFileName(..., DefaultPackagePath(data_file), ...);
//   ExportCalculationPackage(tables, {data_file, analysis.get(), when, pdf, paper}, dialogs);
#include <string>

#include "korvex/package/package_pdf.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::package {

// Beside the data file: "wall.kv5d" gives "wall-package.pdf".
std::string DefaultPackagePath(const std::string& data_file);

// Writes the package; then an information box "The calculation package was
// written to <file> (<n> pages)." or a warning box "The calculation package
// could not be written: <why>" with what to do. True when written. Without
// an analysis it writes nothing and says that a run must come first.
bool ExportCalculationPackage(const project::ProjectTables& tables, const PackageRequest& request,
                              project::UserDialogs& dialogs);

}  // namespace korvex::package
