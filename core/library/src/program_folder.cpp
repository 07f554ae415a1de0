/*
 * Finds the executable's folder: on Linux from /proc/self/exe, otherwise from argv0 made absolute
 * against the current folder, else the current folder itself.
 */
#include "korvex/library/program_folder.h"

#include <system_error>

namespace korvex::project {
namespace fs = std::filesystem;

fs::path program_folder(const char* argv0) {
  std::error_code ec;
#if defined(__linux__)
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
#endif
  if (argv0 && *argv0) {
    const fs::path p = fs::absolute(argv0, ec);
    if (!ec) return p.parent_path();
  }
  return fs::current_path();
}

}  // namespace korvex::project
