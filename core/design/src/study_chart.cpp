/*
 * Sorts a study's solved rows, by index, into closed and unclosed, and takes the chart's ranges of
 * head deflection and largest moment from them. ChartRange::Clamp pins a value inside its range.
 */
#include "korvex/design/study_chart.h"

#include <algorithm>

namespace korvex::design {

double ChartRange::Clamp(double v) const {
  return std::clamp(v, lo, hi);
}

StudyChart study_chart(const EmbedmentStudy& study) {
  StudyChart chart;
  for (std::size_t i = 0; i < study.rows.size(); ++i) {
    const StudyRow& r = study.rows[i];
    // Unsolved rows go into neither list; both lists hold indices into study.rows.
    if (!r.solved) continue;
    (r.closed ? chart.closed : chart.unclosed).push_back(i);
  }
  // The scales: the closed rows', or every solved row's when none closed.
  const std::vector<std::size_t>& scaled = chart.closed.empty() ? chart.unclosed : chart.closed;
  for (std::size_t i : scaled) {
    const StudyRow& r = study.rows[i];
    chart.head.lo = std::min(chart.head.lo, r.head_deflection);
    chart.head.hi = std::max(chart.head.hi, r.head_deflection);
    chart.moment.lo = std::min(chart.moment.lo, r.max_moment.value);
    chart.moment.hi = std::max(chart.moment.hi, r.max_moment.value);
  }
  return chart;
}

}  // namespace korvex::design
