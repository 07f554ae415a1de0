#pragma once
// korvex-run --figures DIR FILE.kv5d ...: after each analysis the result
// graphs of the run are written into DIR as PNG, vector PDF and SVG, drawn
// by the graph window's renderers on the offscreen platform.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace korvex::run {

class FiguresSession {
 public:
  // Starts the graphics system (offscreen unless QT_QPA_PLATFORM is set).
  // `definitions` is the table definition file the project reader needs.
  FiguresSession(int& argc, char** argv, std::filesystem::path definitions);
  ~FiguresSession();
  FiguresSession(const FiguresSession&) = delete;
  FiguresSession& operator=(const FiguresSession&) = delete;

  // Reads the data file and its plot file and writes every available graph
  // into `dir`; one line per file written to `out`, problems to `err`.
  // False when the plot file could not be read or a figure not written.
  bool Write(const std::filesystem::path& data_file, const std::filesystem::path& plot_file,
             const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

inline constexpr const char* kFiguresUsage =
    "       korvex-run --figures DIR FILE.kv5d [FILE.kv5d ...]\n"
    "Also writes every available result graph into DIR (DIR/<file name> for several\n"
    "files) as PNG, PDF and SVG: py-curves, deflection, moment, shear, net-reaction,\n"
    "earth-pressure, earth-pressure-combined, deflection-moment-shear.\n";

}  // namespace korvex::run
