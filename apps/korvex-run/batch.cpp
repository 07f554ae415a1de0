#include "batch.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "korvex/library/names_file_writer.h"
#include "run_summary.h"

namespace korvex::run {
namespace fs = std::filesystem;
namespace {

bool read_text(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

bool write_text(const std::string& file, const std::string& text) {
  // The old results are removed, not truncated: ext4 writes a truncated
  // file's blocks out at once when it is closed, which made a one-file run
  // wait on the disk for several times its own work. Only what truncating
  // would have written over: a plain file (a link is written through) that
  // opens for writing (a protected one still refuses the results).
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(file, ec))) {
    std::ofstream probe(file, std::ios::binary | std::ios::app);
    if (probe) {
      probe.close();
      fs::remove(file, ec);
    }
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// The local time of the run, read once: the report and the summary give
// the same date and time.
std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string date_time_text(const std::tm& t) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &t);
  return buf;
}

}  // namespace

FileReport analyse_file(const fs::path& file, bool keep_text, const RunChecker& checker) {
  FileReport r;
  try {
    std::error_code ec;
    const fs::path data = fs::absolute(file, ec);
    r.data_file = data.string();
    r.report_file = project::with_extension(r.data_file, ".kv5o");
    r.plot_file = project::with_extension(r.data_file, ".kv5p");
    r.monitor_file = project::with_extension(r.data_file, ".kv5r");
    std::string text;
    if (!fs::is_regular_file(data, ec) || !read_text(data, text)) {
      r.status = FileStatus::InputError;
      r.message = "cannot open the data file";
      return r;
    }
    if (checker) {
      r.checks = checker(text);
      for (const CheckFinding& c : r.checks) {
        if (!c.refusal) continue;
        // Refused as the desktop program refuses it: the engine does not
        // see the file and the results of an earlier run stay as they are.
        r.status = FileStatus::InputError;
        r.message = c.message;
        return r;
      }
    }
    std::ostringstream console;
    engine::AnalysisOptions options;
    options.keep_texts = true;
    options.console = &console;
    options.version = project::kVersionText;
    options.data_file = r.data_file;
    options.report_file = r.report_file;
    options.plot_file = r.plot_file;
    const std::tm started = local_now();
    options.now = [started] { return started; };
    r.analysed_at = date_time_text(started);
    const engine::Analysis a = engine::analyse(text, options);
    r.console = console.str();
    r.error = a.error;
    r.summary = summary_of(a);
    try {  // the section check, with its settings beside the data file
      const design::SectionSettings section = design::read_section_settings(r.data_file);
      for (std::size_t i = 0; !section.Empty() && i < a.problems.size(); ++i) {
        std::optional<design::SectionCheck> c = design::check_section(a.problems[i], section);
        if (!c) throw design::DesignError(design::kNoAllowableMoment);
        r.section.push_back(std::move(*c));
      }
    } catch (const design::DesignError& e) {
      r.section.clear();
      r.section_error = e.what();
    }
    r.written = write_text(r.report_file, a.report) && write_text(r.plot_file, a.plot) &&
                write_text(r.monitor_file, a.monitor);
    switch (a.status) {
      case engine::AnalysisStatus::Completed:
        r.status = FileStatus::Solved;
        break;
      case engine::AnalysisStatus::InputError:
        r.status = FileStatus::InputError;
        r.message = a.error ? a.error->message : "input error";
        break;
      case engine::AnalysisStatus::SoilStop:
        r.status = FileStatus::InputError;
        r.message = "the run stopped before the end of the analysis";
        if (a.error) r.message += ": " + a.error->message;
        break;
      case engine::AnalysisStatus::Failed:
        r.status = FileStatus::EngineError;
        r.message = "the analysis failed: " + a.failure;
        break;
    }
    if (keep_text) r.analysed_text = std::move(text);
    if (!r.written && r.status != FileStatus::EngineError) {
      r.status = FileStatus::EngineError;
      r.message = "the results could not be written beside the data file";
    }
  } catch (const std::exception& e) {
    r.status = FileStatus::EngineError;
    r.message = std::string("the analysis failed: ") + e.what();
  }
  return r;
}

std::vector<FileReport> analyse_files(const std::vector<fs::path>& files, int jobs, bool keep_text,
                                      const RunChecker& checker) {
  std::vector<FileReport> reports(files.size());
  const std::size_t threads =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(1, jobs)), files.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++)
      reports[i] = analyse_file(files[i], keep_text, checker);
  };
  if (threads <= 1) {
    work();
    return reports;
  }
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return reports;
}

}  // namespace korvex::run
