/*
 * Runs the embedment study. It reads the wall from the data file's text and picks a sorted set of
 * node counts around the current tip. For each count it makes a variant text and analyses it on a
 * pool of threads that share an atomic index, turning each analysis into a row in display units.
 * After the pool joins, it fills each row's node count, embedment and notes, finds the settled
 * row, and marks the rows shorter than the limit-equilibrium embedment.
 */
#include "korvex/design/embedment_study.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace korvex::design {
namespace {

// Node capacity of the engine's station arrays.
constexpr int kMaxNodes = 407;

// Example: free height 10 and increment 0.5 give floor(20 + 1e-9) + 1 = 21, a tip at 10.5. The
// 1e-9 keeps a quotient like 19.9999999 from flooring to 19.
int FirstNodeBelow(const WallGeometry& wall) {
  // The shallowest tip with some wall below the excavation level.
  return static_cast<int>(std::floor(wall.free_height / wall.increment_length + 1e-9)) + 1;
}

// A row that did not solve carries only its error. A solved row takes its values from the last
// problem, where the first deflection is the head and the last is the tip.
StudyRow RowOf(const engine::Analysis& a, const project::EngineerUnits& u) {
  StudyRow row;
  if (a.status == engine::AnalysisStatus::InputError ||
      a.status == engine::AnalysisStatus::SoilStop) {
    row.error = a.error ? a.error->message : "The analysis stopped on its input.";
    return row;
  }
  if (a.status == engine::AnalysisStatus::Failed) {
    row.error = a.failure.empty() ? "The analysis failed." : a.failure;
    return row;
  }
  // Guards the back() and front() calls below.
  if (a.problems.empty() || a.problems.back().deflection.empty()) {
    row.error = "The analysis solved no problem.";
    return row;
  }
  const project::RunSummary summary = project::summary_of(a);
  const engine::ProblemResult& last = a.problems.back();
  const project::ProblemSummary& s = summary.problems.back();
  row.solved = true;
  row.head_deflection = u.deflection.of(last.deflection.front());
  row.tip_deflection = u.deflection.of(last.deflection.back());
  if (s.moment) row.max_moment = {u.moment.of(s.moment->value), u.length.of(s.moment->depth)};
  if (s.shear) row.max_shear = {u.force.of(s.shear->value), u.length.of(s.shear->depth)};
  row.closed = s.closed;
  row.conditions = s.conditions;
  for (const engine::ProblemResult& p : a.problems) row.problem_closed.push_back(p.closed());
  return row;
}

// The theoretical embedment by limit equilibrium, and the rows shorter
// than it.
void MarkTheoreticalEmbedment(EmbedmentStudy& study, std::string_view data_text,
                              const LimitEquilibriumSettings& settings) {
  // Only DesignError is caught; any other exception leaves the study.
  try {
    const LimitEquilibrium le = limit_equilibrium(data_text, settings);
    const ProblemLimitEquilibrium* needs = nullptr;
    for (const ProblemLimitEquilibrium& p : le.problems)
      if (p.applies && (!needs || p.required_embedment > needs->required_embedment)) needs = &p;
    // When none applies, the line of the first problem that describes soil says why. The
    // theoretical embedment stays unset and no row is marked shorter.
    if (!needs) {
      for (const ProblemLimitEquilibrium& p : le.problems)
        if (p.soil) {
          study.limit_equilibrium = limit_equilibrium_line(le, p);
          break;
        }
      return;
    }
    study.theoretical_embedment = needs->required_embedment;
    study.limit_equilibrium = limit_equilibrium_line(le, *needs);
    for (StudyRow& row : study.rows)
      row.shorter = row.embedment < *study.theoretical_embedment * (1 - 1e-9);
  } catch (const DesignError& e) {
    study.limit_equilibrium = std::string("limit equilibrium not made: ") + e.what();
  }
}

}  // namespace

std::vector<int> study_node_counts(const WallGeometry& wall, const StudyRange& range) {
  if (wall.increment_length <= 0) throw DesignError("The wall has no increment length.");
  if (wall.node_count < 1) throw DesignError("The wall has no increments.");
  if (range.steps < 1) throw DesignError("The study needs at least one step.");
  const project::EngineerUnits u = project::engineer_units(wall.unit_system);
  const double current = wall.embedment();
  if (current <= 0)
    throw DesignError(
        "The wall's tip is not below the excavation level: there is no embedment "
        "to study.");
  // The given shortest embedment is in display units and is turned back into engine units. By
  // default it is a quarter of the free height.
  const double from = range.from ? *range.from / u.length.factor : wall.free_height / 4;
  const double to = 2 * current;
  if (!(from > 0) || from >= to)
    throw DesignError(
        "The shortest embedment must be more than 0 and less than twice the "
        "current embedment.");
  // The current count is always included, so the wall as it is appears as a row.
  std::vector<int> counts{wall.node_count};
  const int lowest = FirstNodeBelow(wall);
  for (int i = 0; i <= range.steps; ++i) {
    const double d = from + (to - from) * i / range.steps;
    // Example: free height 10, increment 0.5 and d = 2.3 give 12.3 / 0.5 = 24.6, which rounds to
    // 25. The result is then held between the first node below the excavation and the array
    // capacity.
    const long n = std::lround((wall.free_height + d) / wall.increment_length);
    counts.push_back(static_cast<int>(std::clamp<long>(n, lowest, kMaxNodes)));
  }
  // Several steps can round to the same count. The rows therefore run from the shortest wall to
  // the longest, which settled_row relies on.
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

std::optional<std::size_t> settled_row(const std::vector<StudyRow>& rows, double tolerance) {
  // Walk up from the longest wall while each step changes little.
  std::optional<std::size_t> settled;
  // Compares neighbours from the last pair down to rows 0 and 1; fewer than two rows give nullopt.
  // Example with tolerance 0.05: head deflections 1.03 and 1.00 change by 0.03 ≤ 0.05, so the
  // shorter row becomes settled.
  for (std::size_t i = rows.size(); i-- > 1;) {
    const StudyRow& a = rows[i - 1];
    const StudyRow& b = rows[i];
    if (!a.solved || !b.solved || !a.closed || !b.closed) break;
    const double change = std::fabs(b.head_deflection - a.head_deflection);
    if (change > tolerance * std::fabs(b.head_deflection)) break;
    settled = i - 1;
  }
  return settled;
}

EmbedmentStudy run_embedment_study(std::string_view data_text, const StudyRange& range,
                                   const Analyser& analyse) {
  // The negated test also rejects NaN.
  if (!(range.tolerance > 0)) throw DesignError("The tolerance must be more than 0.");
  const WallGeometry wall = wall_geometry(data_text);
  const std::vector<int> counts = study_node_counts(wall, range);

  EmbedmentStudy study;
  study.unit_system = wall.unit_system;
  study.units = project::engineer_units(wall.unit_system);
  study.free_height = study.units.length.of(wall.free_height);
  study.current_embedment = study.units.length.of(wall.embedment());
  study.tolerance = range.tolerance;
  study.problems = wall.problems;

  // Every variant is made here (it may raise); the analyses run in a pool.
  std::vector<Variant> variants;
  for (int n : counts) variants.push_back(with_node_count(data_text, n));
  study.rows.resize(variants.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each index is taken once, so each worker writes only rows no other thread touches.
    for (std::size_t i = next++; i < variants.size(); i = next++) {
      std::shared_ptr<const engine::Analysis> a;
      try {
        a = analyse(variants[i].text);
      } catch (const std::exception& e) {
        study.rows[i].error = e.what();
        continue;
      }
      if (!a) {
        study.rows[i].error = "Out of memory: the analysis could not be made.";
        continue;
      }
      study.rows[i] = RowOf(*a, study.units);
    }
  };
  // hardware_concurrency may give 0, which the clamp raises to 1. The calling thread works too, so
  // the pool holds one thread fewer.
  unsigned threads = range.threads ? range.threads : std::thread::hardware_concurrency();
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(variants.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  // RowOf replaces the whole row, so these fields are set only after the workers are joined.
  for (std::size_t i = 0; i < variants.size(); ++i) {
    StudyRow& row = study.rows[i];
    row.node_count = counts[i];
    row.embedment = study.units.length.of(counts[i] * wall.increment_length - wall.free_height);
    row.current = counts[i] == wall.node_count;
    row.notes = std::move(variants[i].notes);
  }
  // Needs the rows in ascending node count.
  study.settled = settled_row(study.rows, range.tolerance);
  MarkTheoreticalEmbedment(study, data_text, range.limit_equilibrium);
  return study;
}

}  // namespace korvex::design
