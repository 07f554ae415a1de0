#pragma once
// The embedment study: the project analysed with the wall's tip moved over a
// range of embedments below the excavation level, one analysis per
// embedment, in parallel. Each row gives what the run summary gives for the
// last problem (the last stage of a staged project), in the summary's
// display units, and every problem's closure. The study marks the shortest
// embedment beyond which one more step changes the head deflection by less
// than a tolerance; choosing the design embedment stays the engineer's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvex/design/embedment_variant.h"
#include "korvex/design/limit_equilibrium.h"
#include "korvex/engine/analysis.h"
#include "korvex/library/run_summary.h"

namespace korvex::design {

inline constexpr const char* kEngineerDecision =
    "Choosing the design embedment is the engineer's decision: the study shows how the "
    "results change with the embedment, not which embedment is safe.";

struct StudyRange {
  // Shortest embedment in display length units (ft or m); a quarter of the
  // free height when not given.
  std::optional<double> from;
  int steps = 10;           // steps from `from` to twice the current embedment
  double tolerance = 0.01;  // relative change of the head deflection
  unsigned threads = 0;     // 0: the number of cores
  // The factors of the theoretical embedment the study marks.
  LimitEquilibriumSettings limit_equilibrium;
};

struct StudyRow {
  int node_count = 0;
  double embedment = 0;                            // display length below the excavation level
  bool current = false;                            // the project's own embedment
  bool solved = false;                             // the analysis finished (closed or not)
  std::string error;                               // why not, when not solved
  double head_deflection = 0, tip_deflection = 0;  // display deflection
  project::Extreme max_moment, max_shear;          // display units, signed
  bool closed = false;                             // the last problem
  std::vector<std::string> conditions;             // the last problem's
  std::vector<bool> problem_closed;                // every problem, in order
  std::vector<std::string> notes;                  // what moving the tip changed
  bool shorter = false;  // shorter than the theoretical embedment by limit equilibrium
};

struct EmbedmentStudy {
  int unit_system = 1;
  project::EngineerUnits units = project::engineer_units(1);
  double free_height = 0;        // display length
  double current_embedment = 0;  // display length
  double tolerance = 0.01;
  int problems = 1;
  std::vector<StudyRow> rows;  // shortest embedment first
  // The marked row: the shortest embedment beyond which each further step
  // changes the head deflection by less than the tolerance.
  std::optional<std::size_t> settled;
  // The theoretical embedment by limit equilibrium at the range's factors
  // (display length below the excavation level; the longest any problem
  // needs), and the words for it: the after-run line of the problem that
  // needs it, or why limit equilibrium does not apply.
  std::optional<double> theoretical_embedment;
  std::string limit_equilibrium;
};

// One analysis of a data text; called from several threads at once.
using Analyser = std::function<std::shared_ptr<const engine::Analysis>(const std::string&)>;

// The node counts of the study (ascending, the current one included).
std::vector<int> study_node_counts(const WallGeometry& wall, const StudyRange& range);

// Raises DesignError when the range or the data cannot be studied.
EmbedmentStudy run_embedment_study(std::string_view data_text, const StudyRange& range,
                                   const Analyser& analyse);

// The row marked, as defined above (rows ascending by embedment).
std::optional<std::size_t> settled_row(const std::vector<StudyRow>& rows, double tolerance);

}  // namespace korvex::design
