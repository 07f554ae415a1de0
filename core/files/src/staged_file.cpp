/*
 * A staged text is split into stages: one starts at the first line and another at each line
 * containing kStageMarker. The texts are joined back with the project title as the first line. The
 * per-stage files named by StageFilePath can be moved or deleted.
 */
#include "korvex/files/staged_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/replacing_file.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"

namespace korvex::project {
namespace fs = std::filesystem;

std::vector<std::string> SplitStages(std::istream& in) {
  std::vector<std::string> stages;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // Stripping carriage returns makes CRLF and LF files split alike. Each stage text ends with a
    // newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // For example, lines "T", "a", a line containing the marker, then "b" give two stages:
    // "T\na\n" and the marker line with "b\n".
    if (n == 1 || line.find(kStageMarker) != std::string::npos) stages.emplace_back();
    stages.back() += line;
    stages.back() += '\n';
  }
  return stages;
}

void JoinStageFiles(std::ostream& out, const std::string& data_file, int count,
                    const std::string& title) {
  for (int k = 1; k <= count; ++k) {
    const std::string stage = StageFilePath(data_file, k);
    std::ifstream in(stage, std::ios::binary);
    if (!in) throw ProjectFileError("Cannot open file " + stage);
    std::string line;
    for (bool first = k == 1; std::getline(in, line); first = false) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Only the first line of the first stage is replaced by the title; later stages keep their
      // own first lines.
      out << (first ? title : line) << '\n';
    }
  }
}

void JoinStageTexts(std::ostream& out, const std::vector<std::string>& stages,
                    const std::string& title) {
  for (std::size_t k = 0; k < stages.size(); ++k) {
    std::istringstream in(stages[k]);
    std::string line;
    for (bool first = k == 0; std::getline(in, line); first = false) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << (first ? title : line) << '\n';
    }
  }
}

void MoveStageFiles(const std::string& from, const std::string& to, int count) {
  for (int k = 1; k <= count; ++k) {
    const std::string source = StageFilePath(from, k);
    std::error_code ec;
    if (!fs::exists(source, ec)) continue;
    const std::string target = StageFilePath(to, k);
    fs::rename(source, target, ec);
    // Renaming fails across file systems, so the file is copied and the source removed instead.
    if (ec) {  // another file system: copy, then remove
      ec.clear();
      fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::remove(source, ec);
    }
    if (ec) throw ProjectFileError("Cannot move file " + source + ": " + ec.message());
  }
}

void DeleteStageFiles(const std::string& data_file, int first) {
  // Scans every possible stage number up to kMaxStages, whatever the current count, and ignores
  // files that are absent or cannot be removed.
  for (int k = std::max(first, 1); k <= kMaxStages; ++k) {
    std::error_code ec;
    fs::remove(StageFilePath(data_file, k), ec);
  }
}

}  // namespace korvex::project
