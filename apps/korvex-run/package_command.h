#pragma once
// korvex-run --package OUT.pdf [--paper a4|letter] FILE.kv5d: after the
// analysis the calculation package of the run is written as one PDF: title
// block on every page, the input in display units, the side view, the
// results of each problem with its graphs, and the station tables.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace korvex::run {

class PackageSession {
 public:
  // Starts the graphics system (offscreen unless QT_QPA_PLATFORM is set or
  // a display is there); reuses the application a figures session started.
  PackageSession(int& argc, char** argv, std::filesystem::path definitions);
  ~PackageSession();
  PackageSession(const PackageSession&) = delete;
  PackageSession& operator=(const PackageSession&) = delete;

  // The package of `data_text`, the text of `data_file` the runner
  // analysed, from the engine's analysis of it made here. `paper` is "a4",
  // "letter", or empty for the locale's paper. One line to `out` when the
  // PDF is written; problems to `err`.
  bool Write(const std::filesystem::path& data_file, std::string_view data_text,
             const std::string& analysed_at, const std::string& paper,
             const std::filesystem::path& pdf, std::ostream& out, std::ostream& err);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

inline constexpr const char* kPackageUsage =
    "       korvex-run --package OUT.pdf [--paper a4|letter] FILE.kv5d\n"
    "Also writes the calculation package OUT.pdf: the input in display units, the\n"
    "side view, each problem's results, warnings and graphs, and the results at\n"
    "every station (paper: the locale's, A4 or Letter, unless --paper says).\n";

}  // namespace korvex::run
