/*
 * Keeps a graph's lines in groups and handles how many lines and points each group has, how lines
 * are named, and whether a group holds a curve. It also builds axis captions whose unit codes are
 * spelled out for a unit system. ExpandUnits turns each F or L code, optionally followed by 1 or
 * 2, into a force or length unit name.
 */
#include "korvex/plots/graph_plot.h"

#include <algorithm>

#include "korvex/plots/plot_scale.h"

namespace korvex::graphs {

// A negative n counts as 0. Shrinking drops lines from the end. Growing appends lines whose Value
// is their 1-based position, so going from 2 to 4 lines adds lines valued 3 and 4.
void TGraphPlot::SetLineCount(LineGroup group, int n) {
  auto& lines = Lines(group);
  const std::size_t count = n < 0 ? 0 : static_cast<std::size_t>(n);
  if (count < lines.size()) {
    lines.resize(count);
    return;
  }
  lines.reserve(count);
  while (lines.size() < count) lines.emplace_back(static_cast<double>(lines.size() + 1));
}

// Every line of the group ends with exactly count points, so all lines keep a common length.
void TGraphPlot::SetPointCount(LineGroup group, int n) {
  const std::size_t count = n < 0 ? 0 : static_cast<std::size_t>(n);
  for (auto& line : Lines(group)) line.Points.resize(count);
}

int TGraphPlot::GetLineCount(LineGroup group) const noexcept {
  return static_cast<int>(Lines(group).size());
}

// Read from the first line alone, since SetPointCount keeps all lines equally long; an empty group
// gives 0.
int TGraphPlot::GetPointCount(LineGroup group) const noexcept {
  const auto& lines = Lines(group);
  return lines.empty() ? 0 : static_cast<int>(lines.front().Points.size());
}

const TFloatPoint& TGraphPlot::GetPoint(LineGroup group, int line, int index) const {
  return Line(group, line).Points.at(static_cast<std::size_t>(index));
}

// An unnamed line falls back to CurveName followed by its Value, e.g. "Load #" and 3 give "Load
// #3".
std::string TGraphPlot::LineName(LineGroup group, int i) const {
  const TLine& line = Line(group, i);
  if (!line.Name.empty()) return line.Name;
  return CurveName + FormatGeneral(line.Value, 15);
}

// A single point is not a curve: true only when the first line holds two or more points.
bool TGraphPlot::HasCurves(LineGroup group) const noexcept {
  const auto& lines = Lines(group);
  return !lines.empty() && lines.front().Points.size() > 1;
}

std::string TGraphPlot::AxisCaption(const std::string& caption, const std::string& units) const {
  if (units.empty()) return caption;
  return caption + " (" + ExpandUnits(units, units_) + ")";
}

// With FirstTwenty set and more than 20 lines, only indices 0 to 19 stay active; otherwise every
// line is active.
void TGraphPlot::ResetActiveLines() {
  auto& lines = Lines(LineGroup::kMain);
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines[i].Active = !(FirstTwenty && lines.size() > 20 && i >= 20);
}

// Unit systems other than 1 and 2 return the pattern unchanged. For example, "F/L1" gives "lbs/in"
// under system 1 and "kN/mm" under system 2, because a digit after F or L is consumed with its
// letter.
std::string ExpandUnits(const std::string& pattern, int units) {
  if (units != 1 && units != 2) return pattern;
  const bool english = units == 1;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == 'F') {
      if (next == '1') {
        out += english ? "kips" : "kN";
        ++i;
      } else if (next == '2') {
        out += english ? "tons" : "kN";
        ++i;
      } else {
        out += english ? "lbs" : "kN";
      }
    } else if (c == 'L') {
      if (next == '1') {
        out += english ? "in" : "mm";
        ++i;
      } else if (next == '2') {
        out += english ? "ft" : "m";
        ++i;
      } else {
        out += english ? "in" : "m";
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace korvex::graphs
