/*
 * Reads a data file's text problem by problem, solves each one and collects the results as an
 * Analysis. Run owns the reader, the report writer, the run context and the heap-held RunState,
 * and its problem loop reads the records, solves and writes until record 17 ends the run. analyse
 * wraps that loop: it turns a RunStop or any other exception into the analysis's status and error,
 * and, unless the soil stage stopped the run, closes the report and writes the last result block.
 * All streams use the classic locale, and the report, plot and monitor texts are collected only
 * when keep_texts is set.
 */
#include "korvex/engine/analysis.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>

#include "korvex/engine/iteration.h"
#include "korvex/engine/names_file.h"
#include "korvex/engine/problem_reader.h"
#include "korvex/engine/result_files.h"
#include "korvex/engine/run_context.h"
#include "korvex/engine/run_state.h"
#include "korvex/soil/py_report.h"

namespace korvex::engine {
namespace {

// Reads a text the caller owns without copying it.
class ViewBuffer : public std::streambuf {
 public:
  // setg needs non-const pointers; the text is only read, through the get area.
  explicit ViewBuffer(std::string_view text) {
    char* b = const_cast<char*>(text.data());
    setg(b, b, b + text.size());
  }
};

// Used when AnalysisOptions::now is empty; localtime_s and localtime_r take their arguments in
// opposite order.
std::tm system_now() {
  const std::time_t t = std::time(nullptr);
  std::tm out{};
#if defined(_WIN32)
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

// Heading kind of the current problem: stage, long term or first case.
int heading_kind(const RunState& s) {
  // Any staged control record (StageCount 2 or more) gives kind 2 whatever the problem number;
  // otherwise problem 1 gives 0 and every later problem gives 1.
  if (s.control.StageCount >= 2) return 2;
  return s.NPROB == 1 ? 0 : 1;
}

// Only kind 0 uses the current title; stage and long-term headings repeat the title of problem 1.
const std::string& heading_title(const RunState& s) {
  return heading_kind(s) == 0 ? s.TITLE : s.TITLE1;
}

std::string trimmed(std::string s) {
  // On an all-blank string find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased; the min below then keeps the second erase in range on the empty string.
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

std::string heading_text(const RunState& s) {
  const int kind = heading_kind(s);
  if (kind == 2) {
    char number[16];
    // The stage number takes two columns of NPROB mod 100, so problem 3 gives "Stage No : 3  "
    // before the title.
    std::snprintf(number, sizeof number, "%2d", s.NPROB % 100);
    return trimmed("Stage No :" + std::string(number) + "  " + heading_title(s));
  }
  if (kind == 1) return trimmed("Long Term :  " + heading_title(s));
  return trimmed(heading_title(s));
}

// The curves in use as data (before the iteration moves the start of
// continued ranges).
void keep_curves(const RunState& s, int users, ProblemResult& p) {
  const double h = s.geo.h;
  p.py_curves.reserve(static_cast<std::size_t>(s.curve_count));
  for (int i = 0; i < s.curve_count; ++i) {
    const PyCurve& c = s.curves[i];
    CurveResult r;
    // Indices are station + 4, so JS 4 is station 0.
    r.first_station = c.JS - 4;
    r.last_station = c.JE - 4;
    r.continued = c.CONT > 0;
    r.generated = i >= users;
    r.y.assign(c.W.begin(), c.W.begin() + c.NPTS);
    r.p.reserve(static_cast<std::size_t>(c.NPTS));
    // PC holds force per station with the sign opposite to W; dividing by -h gives back resistance
    // per length, e.g. PC -50 with h 2 gives p 25. A zero increment gives 0 rather than dividing.
    for (int k = 0; k < c.NPTS; ++k) r.p.push_back(h != 0.0 ? -c.PC[k] / h : 0.0);
    p.py_curves.push_back(std::move(r));
  }
}

class Run {
 public:
  // ctx_ refers to reader_ and report_, which are declared before it and so are built first.
  Run(const AnalysisOptions& options, Analysis& result, std::istream& data,
      std::ostream& report_out, PlotOut& plot, std::ostream& monitor, std::ostream& console)
      : options_(options),
        result_(result),
        reader_(data),
        report_(report_out),
        ctx_{reader_,
             report_,
             report_out,
             plot,
             monitor,
             console,
             result.pressure_scratch,
             result.curve_scratch,
             options.keep_texts,
             options.read_scratch_texts} {
    // The banner's version field: 12 columns, as names.dat gives it.
    names_.version = options.version.substr(0, 12);
    names_.version.resize(12, ' ');
    names_.data = options.data_file;
    names_.report = options.report_file;
    names_.plot = options.plot_file;
    ctx_.warnings = &warnings_;
  }

  RunState& state() { return *state_; }
  RunContext& context() { return ctx_; }
  ReportWriter& report() { return report_; }
  int line() const { return reader_.line(); }

  // RunState holds large fixed arrays, so it lives on the heap; made inside analyse's inner try, a
  // failed allocation ends as Failed with has_state() false.
  void create_state() { state_ = std::make_unique<RunState>(); }
  bool has_state() const { return state_ != nullptr; }

  // Reads and solves problems until a terminator ends the run. Input errors
  // propagate as RunStop.
  void problem_loop() {
    RunState& s = *state_;
    const auto now = options_.now ? options_.now : std::function<std::tm()>(system_now);
    for (;;) {
      s.NextCaseCode = 0;
      warnings_.clear();
      std::string title = ctx_.data.read_line("RECORD 1 (TITLE)");
      // The title keeps 70 columns and is padded to the 80 that TITLE holds.
      if (title.size() > 70) title.resize(70);
      title.resize(80, ' ');
      s.TITLE = title;
      ++s.NPROB;
      if (s.NPROB == 1) s.TITLE1 = s.TITLE;

      read_control_record(s, ctx_.data);
      // Every problem after the first starts its report two lines down; banner, file names and
      // date are repeated for each problem.
      if (s.NPROB >= 2) report_.empty(2);
      report_.program_banner(names_.version);
      report_.file_names(names_);
      report_.date_and_time(now());
      report_.problem_heading(heading_kind(s), s.NPROB, heading_title(s));
      s.labels = UnitLabels::for_code(UnitLabels::code_of_system(s.control.unit_system));

      // Taken before read_problem, which appends the generated curves after the NPYSET user
      // curves.
      const int users = s.control.NPYSET;
      s.generated_pressure.reset();
      s.generated_curves.clear();
      read_problem(s, ctx_);
      if (options_.before_solve) options_.before_solve(s.NPROB);
      solve_problem(users);

      int next = 0;
      ctx_.data.read("RECORD 17 (NEXT CASE CODE)", next);
      // A next case code equal to StageCount ends the run like 0.
      if (next == s.control.StageCount) next = 0;
      s.NextCaseCode = next;
      if (next == 0) return;
      s.NCASES = next == 9 ? 2 : s.control.StageCount;
      // The block of the problem just solved is written here only when another problem follows;
      // the last problem's block is written by analyse after the loop.
      write_result_block(ctx_.plot, s.NCASES, s.profile.data(), s.profile_rows,
                         s.control.unit_system);
    }
  }

 private:
  void solve_problem(int users) {
    RunState& s = *state_;
    ProblemResult p;
    p.number = s.NPROB;
    p.heading = heading_text(s);
    p.title = trimmed(s.TITLE);
    p.unit_system = s.control.unit_system;
    p.increments = s.geo.N;
    p.increment_length = s.geo.h;
    p.earth_pressure_code = s.control.KEP;
    if (s.control.KEP > 0) {
      p.earth_pressure.reserve(static_cast<std::size_t>(s.pressure_count));
      // The input reading has turned the totals into loads per station.
      const double per_length = s.geo.h != 0.0 ? 1.0 / s.geo.h : 1.0;
      for (int i = 0; i < s.pressure_count; ++i) {
        const PressurePoint& q = s.pressure[i];
        p.earth_pressure.push_back({q.depth, q.total * per_length, q.soil, q.surcharge});
      }
    }
    // users is clipped to 0 .. curve_count so the generated flag cannot run past the curves
    // present.
    keep_curves(s, std::max(0, std::min(users, s.curve_count)), p);
    if (s.control.KPY == 2 && s.stage.py_width > 0.0)
      p.py_curve_rule = soil::curve_rule_summary(s.stage.active_width / s.stage.py_width);
    if (s.control.KEP > 1) p.generated_pressure = s.generated_pressure;
    if (s.control.KPY == 2) p.generated_curves = s.generated_curves;
    p.warnings = warnings_;

    // Each problem starts from zero deflections, both for the solution and for the moment-EI
    // look-up.
    s.st.Y.fill(0.0);
    s.ymei.fill(0.0);
    report_.problem_heading(heading_kind(s), s.NPROB, heading_title(s));
    write_monitor_heading(ctx_.monitor);

    IterationInput in;
    in.max_deflection = s.max_deflection;
    in.tolerance = s.tolerance;
    in.curves = s.curves.data();
    in.curve_count = s.curve_count;
    in.mei = s.mei.data();
    in.mei_count = s.mei_count;
    s.outcome = iterate(s.st, s.geo, in, s.ymei,
                        [&](const PassRecord& r) { write_monitor_line(ctx_.monitor, r); });
    // Raised after the monitor lines of the passes are written but before any results; the problem
    // is then not added to result_.problems, since that happens only at the end.
    if (s.outcome.stations_not_in_order)
      throw RunStop(StopKind::InputError, "ERROR STOP -- STATIONS NOT IN ORDER");

    compute_results(s.st, s.geo, s.results);
    report_.results_heading(s.outcome);
    report_.results_columns(s.labels);
    const auto rows = static_cast<std::size_t>(s.geo.N + 1);
    for (auto* v : {&p.depth, &p.deflection, &p.slope, &p.moment, &p.shear, &p.reaction, &p.ei})
      v->reserve(rows);
    for (int j = 0; j <= s.geo.N; ++j) {
      const int J = j + 4;
      const double x = s.geo.h * j;
      report_.result_row(j, x, s.st.Y[J], s.results.slope[J], s.results.moment[J],
                         s.results.shear[J], s.results.reaction[J], s.st.F[J]);
      p.depth.push_back(x);
      p.deflection.push_back(s.st.Y[J]);
      p.slope.push_back(s.results.slope[J]);
      p.moment.push_back(s.results.moment[J]);
      p.shear.push_back(s.results.shear[J]);
      p.reaction.push_back(s.results.reaction[J]);
      p.ei.push_back(s.st.F[J]);
    }
    if (s.tieback_count > 0) {
      report_.tieback_heading(s.labels);
      for (int t = 0; t < s.tieback_count; ++t) {
        const TiebackForces f =
            tieback_forces(s.tiebacks[t], s.st, s.control.unit_system, s.active_width);
        report_.tieback_row(t + 1, s.tiebacks[t].station, f);
        p.tiebacks.push_back(
            {t + 1, s.tiebacks[t].station, f.depth, f.horizontal, f.along, f.per_tieback});
      }
    }
    // The profile has one row more than the report, stations 0 .. N + 1.
    s.profile_rows = s.geo.N + 2;
    for (int j = 0; j <= s.geo.N + 1; ++j) {
      const int J = j + 4;
      s.profile[j] = {s.geo.h * j, s.st.Y[J], s.results.moment[J], s.results.shear[J],
                      s.results.reaction[J]};
    }
    p.passes = s.outcome.passes;
    p.off_curve = s.outcome.off_curve;
    p.stations_over_limit = s.outcome.over_limit;
    p.stations_not_closed = s.outcome.not_closed;
    result_.problems.push_back(std::move(p));
  }

  const AnalysisOptions& options_;
  Analysis& result_;
  FileNames names_;
  ListReader reader_;
  ReportWriter report_;
  RunContext ctx_;
  std::unique_ptr<RunState> state_;
  std::vector<std::string> warnings_;  // of the problem being read
};

// The record named in a message such as "... IN RECORD 7 (SPRINGS) ON LINE 9".
std::string record_in(const std::string& message) {
  const auto at = message.find("RECORD ");
  if (at == std::string::npos) return {};
  const auto close = message.find(')', at);
  return close == std::string::npos ? std::string() : message.substr(at, close - at + 1);
}

std::string failure_message(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return "NOT ENOUGH MEMORY";
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "UNKNOWN FAILURE";
  }
}

}  // namespace

Analysis analyse(std::istream& data, const AnalysisOptions& options) noexcept {
  Analysis result;
  try {
    // A stream with a null buffer sets badbit on each write and drops the output; it stands in for
    // every text that is not kept.
    std::ostream discard(nullptr);
    std::ostringstream report_text, plot_text, monitor_text;
    for (std::ios_base* s :
         std::initializer_list<std::ios_base*>{&report_text, &plot_text, &monitor_text, &discard})
      s->imbue(std::locale::classic());
    const bool keep = options.keep_texts;
    std::ostream& report_out = keep ? static_cast<std::ostream&>(report_text) : discard;
    PlotOut plot{keep ? static_cast<std::ostream&>(plot_text) : discard,
                 keep ? &result.plot_values : nullptr};
    std::ostream& monitor = keep ? static_cast<std::ostream&>(monitor_text) : discard;
    std::ostream& console = options.console ? *options.console : discard;
    // The classic locale makes the reader take "." as the decimal point whatever the process
    // locale.
    data.imbue(std::locale::classic());

    // Built outside the inner try, so a throw here reaches only the outer catch and the report
    // gets no closing lines.
    Run run(options, result, data, report_out, plot, monitor, console);
    bool stopped_by_soil = false;
    try {
      run.create_state();
      run.problem_loop();
      result.status = AnalysisStatus::Completed;
    } catch (const RunStop& stop) {
      // The record comes from the reader's stop when it knows it, else from the message text; the
      // line from the stop, else the reader's current line.
      result.error =
          InputError{stop.what(), stop.record().empty() ? record_in(stop.what()) : stop.record(),
                     stop.line() >= 0 ? stop.line() : run.line()};
      if (stop.kind() == StopKind::SoilStop) {
        // The soil stage has written its messages; the run ends here.
        console << ' ' << stop.what() << '\n';
        result.status = AnalysisStatus::SoilStop;
        stopped_by_soil = true;
      } else {
        result.status = AnalysisStatus::InputError;
        run.report().error(stop.what());
      }
    } catch (...) {
      result.status = AnalysisStatus::Failed;
      result.failure = failure_message(std::current_exception());
      run.report().error("ERROR -- THE ANALYSIS FAILED: " + result.failure);
    }
    // Except after a soil stop, the report always ends with END OF ANALYSIS and a result block;
    // without a state the block is empty, one case in English units.
    if (!stopped_by_soil) {
      run.report().end_of_analysis();
      result.ended = true;
      if (run.has_state()) {
        const RunState& s = run.state();
        // For a problem that stopped, this is the block of the last problem solved, or an empty
        // one when profile_rows is still 0.
        write_result_block(plot, s.NCASES, s.profile.data(), s.profile_rows, s.control.unit_system);
      } else {
        write_result_block(plot, 1, nullptr, 0, 1);
      }
    }
    if (keep) {
      result.report = report_text.str();
      result.plot = plot_text.str();
      result.monitor = monitor_text.str();
    }
  } catch (...) {
    // Even the closing lines could not be written (memory exhausted).
    result.status = AnalysisStatus::Failed;
    // A failure already recorded by the inner catch is kept rather than replaced by the later one.
    if (result.failure.empty()) result.failure = failure_message(std::current_exception());
    result.ended = false;
  }
  return result;
}

Analysis analyse(std::string_view data_text, const AnalysisOptions& options) noexcept {
  // The buffer reads the caller's text in place, so the text only has to stay alive for this call.
  ViewBuffer buffer(data_text);
  std::istream in(&buffer);
  return analyse(in, options);
}

}  // namespace korvex::engine
