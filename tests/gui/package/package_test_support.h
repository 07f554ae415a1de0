#pragma once
// What the package's tests share: the shell's table definitions and the
// files of the source tree.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "korvex/project/project_tables.h"

namespace korvex::package::test {

inline const project::ProjectTables& Tables() {
  static const auto tables = project::ProjectTables::FromFile(KORVEX_TABLE_DEFINITIONS);
  return *tables;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file of the source tree, by its path under it.
inline std::string Example(const char* relative) {
  return ReadText(std::filesystem::path(KORVEX_SOURCE_DIR) / relative);
}

}  // namespace korvex::package::test
