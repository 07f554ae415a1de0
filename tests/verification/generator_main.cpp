// korvex-verification: runs the verification cases and writes the
// verification manual (Markdown, figures in SVG and PNG, PDF) and the drawings
// of the technical manual, or checks that a written manual still holds the
// numbers and verdicts the cases give.
//
//   korvex-verification --output docs/verification [--technical docs/images]
//   korvex-verification --check docs/verification
#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "manual_figures.h"
#include "manual_markdown.h"
#include "technical_figures.h"
#include "verification_cases.h"

namespace fs = std::filesystem;
namespace kv = korvex::verification;

namespace {

// Both modes use this name inside the given folder, with the data files under data/ and the
// figures under figures/ beside it.
constexpr const char* kManual = "verification-manual.md";
constexpr const char* kPdf = "verification-manual.pdf";

// Returns 2 for bad arguments, kept apart from the 1 that a failed check or write returns.
int usage() {
  std::cerr << "Usage: korvex-verification --output DIR [--technical DIR] | --check DIR\n"
               "  --output DIR     write the verification manual into DIR\n"
               "  --technical DIR  also draw the technical manual's figures into DIR\n"
               "  --check DIR      compare DIR/"
            << kManual << " with the cases\n";
  return 2;
}

// Both modes end with this count, so a run that writes or matches the manual still exits 1 when
// any case leaves its tolerance.
std::size_t failed_cases(const std::vector<kv::Chapter>& chapters) {
  std::size_t failed = 0;
  for (const kv::Chapter& ch : chapters)
    for (const kv::Case& c : ch.cases)
      if (!c.passed()) {
        std::cerr << "Case " << c.id << " (" << c.title << ") fails its tolerance.\n";
        ++failed;
      }
  return failed;
}

// Reruns the cases and compares in three steps: the tables of the committed manual against freshly
// generated Markdown, then each case's data file byte for byte, then each figure link. Any
// difference exits 1 before the tolerance count is taken.
int check(const fs::path& dir) {
  std::ifstream in(dir / kManual, std::ios::binary);
  if (!in) {
    std::cerr << "Cannot read " << (dir / kManual).string() << ": run `make verification`.\n";
    return 1;
  }
  std::ostringstream committed;
  committed << in.rdbuf();
  const auto chapters = kv::run_verification_cases();
  auto differences = kv::compare_manual_tables(committed.str(), kv::manual_markdown(chapters));
  // The data files the cases analyse, byte for byte.
  for (const kv::Chapter& ch : chapters)
    for (const kv::Case& c : ch.cases)
      for (const kv::DataFile& d : c.data_files) {
        std::ifstream file(dir / "data" / d.name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // An ifstream that cannot open sets failbit, so !file catches a missing file as well as a
        // different one.
        if (!file || text.str() != d.text)
          differences.push_back(c.id + " " + c.title + ": data/" + d.name +
                                " is missing or differs from the case's data file");
      }
  // Every figure the manual names is there.
  std::istringstream lines(committed.str());
  std::string line;
  while (std::getline(lines, line)) {
    // The manual writes figure links as "](figures/<name>.svg)". at + 2 skips "](", so name is the
    // path relative to dir. Only the first link on each line is looked at.
    const auto at = line.find("](figures/");
    if (at == std::string::npos) continue;
    const auto end = line.find(')', at);
    const std::string name = line.substr(at + 2, end - at - 2);
    if (!fs::exists(dir / name)) differences.push_back(name + " is missing");
  }
  for (const std::string& d : differences) std::cerr << d << "\n";
  if (!differences.empty()) {
    std::cerr << (dir / kManual).string()
              << " is out of date with the verification cases: run `make verification` and "
                 "commit docs/verification.\n";
    return 1;
  }
  std::cout << (dir / kManual).string() << " holds the numbers of the verification cases.\n";
  return failed_cases(chapters) == 0 ? 0 : 1;
}

int output(const fs::path& dir, const fs::path& technical, int argc, char** argv) {
  // The offscreen platform lets the figures and PDF be drawn without a display; an explicit
  // QT_QPA_PLATFORM is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object has to outlive every figure and the PDF, since all the painting below
  // needs it.
  QGuiApplication app(argc, argv);
  const fs::path figures = dir / "figures";
  std::error_code ec;
  fs::create_directories(figures, ec);
  if (ec) {
    std::cerr << "Cannot create " << figures.string() << ": " << ec.message() << "\n";
    return 1;
  }
  const auto chapters = kv::run_verification_cases();
  const std::string markdown = kv::manual_markdown(chapters);
  {
    std::ofstream out(dir / kManual, std::ios::binary);
    out << markdown;
    if (!out) {
      std::cerr << "Cannot write " << (dir / kManual).string() << "\n";
      return 1;
    }
  }
  const fs::path data = dir / "data";
  fs::create_directories(data, ec);
  for (const kv::Chapter& ch : chapters)
    for (const kv::Case& c : ch.cases) {
      for (const kv::Figure& f : c.figures) kv::write_figure(f, figures);
      for (const kv::DataFile& d : c.data_files) {
        std::ofstream out(data / d.name, std::ios::binary);
        out << d.text;
        if (!out) {
          std::cerr << "Cannot write " << (data / d.name).string() << "\n";
          return 1;
        }
      }
    }
  if (!technical.empty()) {
    fs::create_directories(technical, ec);
    kv::write_technical_figures(technical);
  }
  // write_pdf loads the PNG files written in the loop above, so it has to come after them.
  if (!kv::write_pdf(markdown, figures, dir / kPdf)) {
    std::cerr << "Cannot write " << (dir / kPdf).string() << "\n";
    return 1;
  }
  std::cout << "Wrote " << (dir / kManual).string() << ", its figures and " << (dir / kPdf).string()
            << ".\n";
  return failed_cases(chapters) == 0 ? 0 : 1;
}

}  // namespace

// Only the exact forms in the usage text are accepted; any other argument count or order prints
// the usage. An empty technical path means the technical figures are skipped.
int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "--check" && argc == 3) return check(argv[2]);
  if (what == "--output" && argc == 3) return output(argv[2], {}, argc, argv);
  if (what == "--output" && argc == 5 && std::string(argv[3]) == "--technical")
    return output(argv[2], argv[4], argc, argv);
  return usage();
}
