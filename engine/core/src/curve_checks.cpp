/*
 * Checks the point arrays of a p-y curve and builds the warning texts for two faults: a resistance
 * that grows as the deflection grows, and deflections that do not span zero.
 */
#include "korvex/engine/curve_checks.h"

#include <charconv>

namespace korvex::engine {

// Returns the first index whose p is above the one before it, or -1 when there is none, as with n
// of 0 or 1; for p = {0, -2, -1} it returns 2.
int first_pushing_point(const double* p, int n) {
  for (int k = 1; k < n; ++k)
    if (p[k] > p[k - 1]) return k;
  return -1;
}

// Only the first and last deflections are compared, so the order of the points between them is not
// checked; n of 0 gives false.
bool reaches_zero_from_both_sides(const double* y, int n) {
  return n > 0 && y[0] <= 0.0 && y[n - 1] >= 0.0;
}

std::string message_number(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // If to_chars fails, the message shows "?" in place of the number.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string pushing_curve_warning(int number, int node, int point) {
  return "WARNING -- P-Y CURVE " + std::to_string(number) + " AT NODE " + std::to_string(node) +
         ": THE RESISTANCE GROWS WITH THE DEFLECTION FROM POINT " + std::to_string(point) +
         " TO POINT " + std::to_string(point + 1) +
         " (A RESISTING CURVE HAS P OPPOSITE IN SIGN TO Y)";
}

std::string short_curve_warning(int number, int node, double first_y, double last_y) {
  return "WARNING -- P-Y CURVE " + std::to_string(number) + " AT NODE " + std::to_string(node) +
         ": ITS POINTS DO NOT REACH Y = 0 FROM BOTH SIDES (Y FROM " + message_number(first_y) +
         " TO " + message_number(last_y) + ")";
}

}  // namespace korvex::engine
