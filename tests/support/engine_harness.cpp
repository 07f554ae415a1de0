/*
 * Helpers for engine tests that run the engine in a throwaway folder and read back what it wrote.
 * `run_engine_on` makes a fresh folder, writes the data file and `names.dat`, runs the engine with
 * a fixed clock and captured console, then reads the report, plot and monitor files into an
 * `EngineOutput`. `report_rows` and `last_profile` then parse numeric rows out of the report and
 * plot text. `in_decimal_comma_locale` runs a test body under a decimal-comma locale.
 */
#include "engine_harness.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>

#include "korvex/engine/run_sequence.h"

namespace korvex::test {
namespace fs = std::filesystem;

std::vector<fs::path> data_files(const fs::path& source_dir,
                                 std::initializer_list<const char*> folders) {
  std::vector<fs::path> files;
  for (const char* folder : folders)
    for (const auto& e : fs::recursive_directory_iterator(source_dir / folder))
      if (e.path().extension() == ".kv5d") files.push_back(e.path());
  // Sorted so the test order does not depend on the order the directory iterator returns files in.
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_file(const fs::path& p) {
  // Binary mode keeps line endings as written, so text compared against a file matches byte for
  // byte.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

fs::path fresh_folder(const std::string& hint) {
  static std::atomic<int> counter{0};
  // The process id and a per-process counter keep parallel test processes and repeated calls with
  // the same hint from sharing a folder.
  const fs::path p = fs::temp_directory_path() / ("korvex-test-" + std::to_string(::getpid()) +
                                                  "-" + hint + "-" + std::to_string(counter++));
  // Clears leftovers from an earlier run that reused the same name.
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::tm fixed_clock() {
  std::tm t{};
  t.tm_year = 2015 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 15;
  t.tm_hour = 9;
  t.tm_min = 30;
  t.tm_sec = 5;
  return t;
}

EngineOutput run_engine_on(const std::string& data_text, const std::string& name) {
  EngineOutput out;
  out.folder = fresh_folder(name);
  write_file(out.folder / (name + ".kv5d"), data_text);
  // Names the input and the three output files the engine reads back below, all under the same
  // base name.
  write_file(out.folder / "names.dat", "2015.5.15\nTest User\nKorvex, Test\n0\n" + name +
                                           ".kv5d\n" + name + ".kv5o\n" + name + ".kv5p\n" + name +
                                           ".kv5r\n");
  std::ostringstream console;
  engine::RunEnvironment env;
  env.work_dir = out.folder;
  env.console = &console;
  // A fixed time, so every run stamps the same time into its outputs and results compare equal
  // between runs.
  env.now = fixed_clock;
  out.result = engine::run_engine(15, env);
  out.report = read_file(out.folder / (name + ".kv5o"));
  out.plot = read_file(out.folder / (name + ".kv5p"));
  out.monitor = read_file(out.folder / (name + ".kv5r"));
  out.console = console.str();
  // The folder is deleted unless `KORVEX_KEEP_TEST_FILES` is set, so the output can be inspected
  // after a failure.
  if (!std::getenv("KORVEX_KEEP_TEST_FILES")) fs::remove_all(out.folder);
  return out;
}

std::vector<ReportRow> report_rows(const std::string& report, int table) {
  std::istringstream in(report);
  std::string line;
  int seen = -1;
  bool inside = false;
  std::vector<ReportRow> rows;
  while (std::getline(in, line)) {
    // Each dashed header line starts a table. `seen` counts them from 0, so table 1 reads the rows
    // after the second header.
    if (line.rfind("   ------    ----        ----", 0) == 0) {
      ++seen;
      inside = seen == table;
      continue;
    }
    if (!inside) continue;
    // A blank line or a line that does not parse as eight numbers ends the table.
    if (line.empty()) break;
    std::istringstream ls(line);
    ReportRow r{};
    if (!(ls >> r.station >> r.depth >> r.deflection >> r.slope >> r.moment >> r.shear >>
          r.reaction >> r.ei))
      break;
    rows.push_back(r);
  }
  return rows;
}

std::vector<ProfileRow> last_profile(const std::string& plot) {
  // The last block is at the end: find the last header whose row count
  // matches the lines that follow it.
  std::vector<std::string> lines;
  std::istringstream in(plot);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    std::istringstream hs(lines[i]);
    int ncases = 0, nrows = 0, units = 0;
    std::string extra;
    // A header is exactly three integers with nothing after them.
    if (!(hs >> ncases >> nrows >> units) || (hs >> extra)) continue;
    // The header must be followed by exactly nrows lines to the end of the file. For example, with
    // 5 lines and a header at index 1 saying 3 rows, 1 + 1 + 3 = 5.
    if (i + 1 + nrows != static_cast<int>(lines.size())) continue;
    std::vector<ProfileRow> rows;
    for (int k = 0; k < nrows; ++k) {
      std::istringstream ls(lines[i + 1 + k]);
      ProfileRow r{};
      ls >> r.depth >> r.deflection >> r.moment >> r.shear >> r.reaction;
      rows.push_back(r);
    }
    return rows;
  }
  return {};
}

bool in_decimal_comma_locale(const std::function<void()>& f) {
  std::locale previous;
  try {
    // `std::locale` throws `runtime_error` when the system lacks this locale; the body is then
    // skipped and false is returned.
    previous = std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::runtime_error&) {
    return false;
  }
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // The destructor restores the C++ global locale and sets the C locale to "C" even if `f` throws.
  struct Restore {
    std::locale locale;
    ~Restore() {
      std::locale::global(locale);
      std::setlocale(LC_ALL, "C");
    }
  } restore{previous};
  f();
  return true;
}

}  // namespace korvex::test
