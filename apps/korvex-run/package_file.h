#pragma once
// The calculation package written to a file whose name is any bytes: Qt
// takes file names as text, and a name that is not UTF-8 (written on
// Windows, "w\xE4nd.pdf") would come out as another name. The package is
// drawn into a file of a plain name in the temporary folder and then moved
// to its own name.
#include <string>

#include "korvex/package/package_pdf.h"

namespace korvex::run {

// As package::WritePackageFile, `request.output` any bytes.
bool WritePackageFileNamed(const project::ProjectTables& tables, package::PackageRequest request,
                           std::string& error, int* pages = nullptr);

}  // namespace korvex::run
