/*
 * Replaces a file only after its new contents are completely written. The writer fills path plus
 * ".saving", which is then renamed over the target. Any failure removes the temporary file and
 * either rethrows the writer's exception or throws ProjectFileError, leaving the old file in
 * place.
 */
#include "korvex/files/replacing_file.h"

#include <fstream>
#include <system_error>

namespace korvex::project {
namespace fs = std::filesystem;

void WriteFileReplacing(const fs::path& path, const std::function<void(std::ostream&)>& write) {
  fs::path temporary = path;
  temporary += ".saving";
  auto discard = [&] {
    std::error_code ec;
    fs::remove(temporary, ec);
  };
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw ProjectFileError("Cannot create file " + temporary.string());
    try {
      write(out);
    } catch (...) {
      out.close();
      discard();
      throw;
    }
    out.flush();
    out.close();
    // Checked after close, so errors while flushing buffered data are also caught.
    if (!out) {
      discard();
      throw ProjectFileError("Cannot write file " + path.string());
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    discard();
    throw ProjectFileError("Cannot replace file " + path.string() + ": " + ec.message());
  }
}

}  // namespace korvex::project
