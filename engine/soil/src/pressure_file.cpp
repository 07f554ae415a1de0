/*
 * Writes the pressure distribution as a count line followed by one fixed-width line per point:
 * depth, then three pressure columns. pressure_file_lines chooses the points first. It can repeat
 * the point at last_above and caps the total at max_lines. The vector overload of
 * write_pressure_file prints whatever list it is given.
 */
#include "korvex/soil/pressure_file.h"

#include <algorithm>
#include <string>

#include "korvex/engine/fixed_format.h"

namespace korvex::soil {
namespace fmt = engine::fmt;

namespace {

void write_point(std::ostream& os, const PressurePoint& p) {
  // One line built first and written once.
  std::string line = fmt::X(5);
  // Five spaces, four 16-wide fields and three 4-space gaps make 81 characters, 82 with the
  // newline, so 85 needs no regrowth.
  line.reserve(85);
  line += fmt::E(16, 9, p.zp);
  line += fmt::X(4);
  line += fmt::E(16, 9, p.pat);
  line += fmt::X(4);
  line += fmt::E(16, 9, p.paw);
  line += fmt::X(4);
  line += fmt::E(16, 9, p.paq);
  line += '\n';
  os << line;
}

}  // namespace

std::vector<PressurePoint> pressure_file_lines(const PressureDistribution& d,
                                               bool repeat_excavation_point,
                                               std::size_t max_lines) {
  // With 10 points, last_above 4 and max_lines 20, this gives 11 lines with point 4 written twice.
  // A last_above of 0 never repeats. With max_lines 5, only the first 5 lines are kept.
  const bool repeat = repeat_excavation_point && d.last_above > 0;
  const std::size_t count = std::min(max_lines, d.points.size() + (repeat ? 1 : 0));
  std::vector<PressurePoint> lines;
  lines.reserve(count);
  for (std::size_t k = 0; k < d.points.size() && lines.size() < count; ++k) {
    lines.push_back(d.points[k]);
    if (repeat && k == d.last_above && lines.size() < count) lines.push_back(d.points[k]);
  }
  return lines;
}

void write_pressure_file(std::ostream& os, const std::vector<PressurePoint>& lines) {
  if (!os) return;  // a discarded text: nothing to format
  os << fmt::list(static_cast<std::int64_t>(lines.size())) << '\n';
  for (const PressurePoint& p : lines) write_point(os, p);
}

void write_pressure_file(std::ostream& os, const PressureDistribution& d,
                         bool repeat_excavation_point, std::size_t max_lines) {
  write_pressure_file(os, pressure_file_lines(d, repeat_excavation_point, max_lines));
}

}  // namespace korvex::soil
