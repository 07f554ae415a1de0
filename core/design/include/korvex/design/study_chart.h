#pragma once
// What the embedment study's chart shows: the head deflection and the
// largest moment against the embedment, scaled to the rows whose solution
// closed. A row that did not close stops at the deflection limit (or
// wherever the iteration gave up); on the same scale it would flatten every
// row that means something, so it is marked instead, at the edge of the
// scale where it lies beyond.
#include <cstddef>
#include <vector>

#include "korvex/design/embedment_study.h"

namespace korvex::design {

struct ChartRange {
  double lo = 0;
  double hi = 0;
  // `v` on this range: itself within it, else the nearer end.
  double Clamp(double v) const;
  bool Contains(double v) const { return v >= lo && v <= hi; }
};

struct StudyChart {
  // Over the closed rows, from 0 (every solved row when none closed).
  ChartRange head;
  ChartRange moment;
  std::vector<std::size_t> closed;    // drawn as the lines
  std::vector<std::size_t> unclosed;  // solved but not closed: marked
};

StudyChart study_chart(const EmbedmentStudy& study);

}  // namespace korvex::design
