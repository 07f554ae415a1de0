/*
 * The package plugin's side of the runner: its C entries hold a PackageSession behind a void
 * pointer, opened once, written once per data file and closed when the runner is done. Each write
 * analyses the handed-over data text again with the engine, chooses the paper, reads the project
 * tables and draws the package into a PDF. Exceptions end as a line on the error sink, so none
 * crosses into the runner's own C++ runtime.
 */
#include "package_command.h"

#include <QGuiApplication>
#include <QLocale>
#include <exception>

#include "korvex/engine/analysis.h"
#include "korvex/library/names_file_writer.h"
#include "korvex/library/text_encoding.h"
#include "korvex/package/package_pdf.h"
#include "korvex/project/project_tables.h"
#include "output_plugins.h"
#include "package_file.h"
#include "qt_session.h"

namespace korvex::run {
namespace fs = std::filesystem;

struct PackageSession::Impl {
  std::unique_ptr<QGuiApplication> app;  // null when one was already running
  fs::path definitions;
};

PackageSession::PackageSession(int& argc, char** argv, fs::path definitions)
    : impl_(std::make_unique<Impl>()) {
  // No display is needed: the package is drawn into a file.
  impl_->app = StartGraphics(argc, argv);
  impl_->definitions = std::move(definitions);
}

PackageSession::~PackageSession() = default;

bool PackageSession::Write(const fs::path& data_file, std::string_view data_text,
                           const std::string& analysed_at, const std::string& paper,
                           const fs::path& pdf, std::ostream& out, std::ostream& err) {
  try {
    // As the runner analysed it (the package shows no report, so the
    // report's clock does not matter).
    engine::AnalysisOptions options;
    options.keep_texts = true;
    options.version = project::kVersionText;
    options.data_file = data_file.string();
    // The report and plot names follow the data file, as the runner's analysis names them.
    options.report_file = project::with_extension(options.data_file, ".kv5o");
    options.plot_file = project::with_extension(options.data_file, ".kv5p");
    const engine::Analysis analysis = engine::analyse(data_text, options);
    package::PackageRequest request;
    request.data_file = data_file.string();
    request.analysis = &analysis;
    request.analysed_at = analysed_at;
    request.output = pdf.string();
    // An empty paper means the system locale's; an unknown name refuses the package before the
    // tables are read.
    if (paper.empty()) {
      request.paper = package::PaperForLocale(QLocale::system());
    } else if (const auto chosen = package::ParsePaper(paper)) {
      request.paper = *chosen;
    } else {
      err << "korvex-run: no package: the paper is a4 or letter, not \"" << paper << "\"\n";
      return false;
    }
    // The definitions are read again on every write, not once when the session starts.
    const auto tables = project::ProjectTables::FromFile(impl_->definitions);
    std::string why;
    int pages = 0;
    if (!WritePackageFileNamed(*tables, request, why, &pages)) {
      err << "korvex-run: no package: " << why << '\n';
      return false;
    }
    // For example, a two-page letter package prints "(2 pages, Letter)".
    out << "  package " << project::DecodeText(pdf.string()) << " (" << pages
        << (pages == 1 ? " page" : " pages") << ", "
        << (request.paper == package::Paper::kLetter ? "Letter" : "A4") << ")\n";
    return true;
  } catch (const std::exception& e) {
    err << "korvex-run: no package: " << e.what() << '\n';
    return false;
  }
}

}  // namespace korvex::run

// The plugin's entries, for the runner that loads it (output_plugins.h).
namespace {
namespace fs = std::filesystem;

void* OpenPackage(int* argc, char** argv, const korvex::run::NativeChar* definitions,
                  korvex::run::OutputSink err) {
  try {
    return new korvex::run::PackageSession(*argc, argv, fs::path(definitions));
  } catch (const std::exception& e) {
    // The temporary stream flushes on destruction, so the message reaches the runner's sink before
    // null is returned.
    korvex::run::SinkStream(err) << e.what();
    return nullptr;
  }
}

bool WritePackage(void* session, const korvex::run::PackageJob* job, korvex::run::OutputSink out,
                  korvex::run::OutputSink err) {
  // Both streams flush into the sinks when they go out of scope at return.
  korvex::run::SinkStream out_stream(out), err_stream(err);
  return static_cast<korvex::run::PackageSession*>(session)->Write(
      fs::path(job->data_file), std::string_view(job->data_text, job->data_size), job->analysed_at,
      job->paper, fs::path(job->pdf), out_stream, err_stream);
}

void ClosePackage(void* session) {
  delete static_cast<korvex::run::PackageSession*>(session);
}

constexpr korvex::run::PackageEntries kEntries{korvex::run::kOutputPluginVersion, OpenPackage,
                                               WritePackage, ClosePackage};

}  // namespace

// extern "C" keeps the name unmangled, so the runner finds it by this exact symbol.
extern "C" KORVEX_RUN_PLUGIN_EXPORT const korvex::run::PackageEntries*
korvex_run_package_entries() {
  return &kEntries;
}
