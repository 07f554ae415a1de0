/*
 * Writes the package under a target name of any bytes: the package writer draws into a file with a
 * random plain name in the temporary folder, which is then renamed or copied onto the target and
 * removed. When no temporary folder is known, the package is written to the target directly.
 */
#include "package_file.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace korvex::run {
namespace fs = std::filesystem;

bool WritePackageFileNamed(const project::ProjectTables& tables, package::PackageRequest request,
                           std::string& error, int* pages) {
  const fs::path target = request.output;
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  if (ec) return package::WritePackageFile(tables, request, error, pages);
  const fs::path drawn =
      folder / ("korvex-package-" + std::to_string(std::random_device{}()) + ".pdf");
  // The request is taken by value, so pointing its output at the drawn file leaves the caller's
  // request unchanged.
  request.output = drawn.string();
  if (!package::WritePackageFile(tables, request, error, pages)) {
    fs::remove(drawn, ec);
    error = target.string() + " cannot be written.";
    return false;
  }
  fs::rename(drawn, target, ec);
  if (ec) {
    // Another file system: copied, then the drawn one removed.
    ec.clear();
    fs::copy_file(drawn, target, fs::copy_options::overwrite_existing, ec);
  }
  std::error_code ignored;
  fs::remove(drawn, ignored);
  if (ec) {
    error = target.string() + " cannot be written.";
    return false;
  }
  return true;
}

}  // namespace korvex::run
