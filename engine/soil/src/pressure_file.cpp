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

void write_pressure_file(std::ostream& os, const PressureDistribution& d,
                         bool repeat_excavation_point, std::size_t max_lines) {
  const bool repeat = repeat_excavation_point && d.last_above > 0;
  const std::size_t count = std::min(max_lines, d.points.size() + (repeat ? 1 : 0));
  os << fmt::list(static_cast<std::int64_t>(count)) << '\n';
  std::size_t written = 0;
  for (std::size_t k = 0; k < d.points.size() && written < count; ++k) {
    write_point(os, d.points[k]);
    ++written;
    if (repeat && k == d.last_above && written < count) {
      write_point(os, d.points[k]);
      ++written;
    }
  }
}

}  // namespace korvex::soil
