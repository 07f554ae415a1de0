#pragma once
// Checks of the curves a data file gives point by point (record 15, user p-y
// curves; record 16, moment-EI curves). The iteration looks a deflection or a
// curvature up on a curve by walking its points in order: points out of
// order fold the curve, and the look-up then lands on the wrong segment
// without a word. Such curves are refused as they are read; a p-y curve that
// pushes rather than resists, or that does not reach y = 0 from both sides,
// is legitimate (an at-rest offset) but worth a warning.
#include <string>

namespace korvex::engine {

// The first point k (0-based, k >= 1) of the n points whose resistance p
// grows with the deflection from point k - 1 (the points in increasing
// deflection); -1 when the resistance never grows.
int first_pushing_point(const double* p, int n);

// True when the deflections y (increasing) reach y = 0 from both sides: the
// first is at or below 0 and the last at or above it.
bool reaches_zero_from_both_sides(const double* y, int n);

// The shortest text that reads back as `v` ("." whatever the locale), for
// messages.
std::string message_number(double v);

// The report's warnings of user p-y curve `number` (1-based) at `node`: its
// resistance grows from `point` to the next (1-based), or its deflections
// run from `first_y` to `last_y` without reaching y = 0 from both sides.
std::string pushing_curve_warning(int number, int node, int point);
std::string short_curve_warning(int number, int node, double first_y, double last_y);

}  // namespace korvex::engine
