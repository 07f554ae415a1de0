#pragma once
// The pressure file "bmwall.001" that the engine reads back: a count line,
// then one line per point of depth, total, soil part and surcharge part.
#include <cstddef>
#include <ostream>
#include <vector>

#include "korvex/soil/earth_pressure_distribution.h"

namespace korvex::soil {

// Writes at most `max_lines` point lines of `d`, preceded by a count equal to
// the number of point lines. With `repeat_excavation_point` (the trapezoidal
// distribution) the last point above the excavation level is written twice,
// once closing the envelope and once opening the pressures below. Values
// carry ten significant digits so that depths stay distinct on deep walls.
void write_pressure_file(std::ostream& os, const PressureDistribution& d,
                         bool repeat_excavation_point,
                         std::size_t max_lines = static_cast<std::size_t>(-1));

// The point lines that write_pressure_file writes, as data.
std::vector<PressurePoint> pressure_file_lines(
    const PressureDistribution& d, bool repeat_excavation_point,
    std::size_t max_lines = static_cast<std::size_t>(-1));
// The count line and these point lines; nothing when `os` discards its text.
void write_pressure_file(std::ostream& os, const std::vector<PressurePoint>& lines);

}  // namespace korvex::soil
