#pragma once
// TGraphPlot: one result graph as plain data, with its captions and display
// options, and TLine, one of its lines. The graph window (plot_form.h) and
// the renderer (graph_painter.h) draw it; the plot-data reader fills it.
//
// A graph holds four groups of lines: the main group (the single-panel
// graph, or panel 1 of the three-panel layout), the soil-layer strip, and
// panels 2 and 3.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace korvex::graphs {

struct TFloatPoint {
  double X = 0;
  double Y = 0;
};

class TLine {
 public:
  explicit TLine(double value = 1) : Value(value) {}

  std::vector<TFloatPoint> Points;
  // Position + 1 at creation; the depth of a p-y curve.
  double Value;
  std::string Name;
  bool Shown = true;   // drawn, and marked " *" in the legend
  bool Active = true;  // listed in the legend and the menu, counted for colours
};

enum class LineGroup { kMain = 0, kLayers = 1, kSecond = 2, kThird = 3 };
inline constexpr int kLineGroupCount = 4;

class TGraphPlot {
 public:
  // Properties (design-time settings).
  std::string CurveName = "Curve #";
  std::string Caption;
  bool ShowLegend = true;
  bool ShowLayers = false;
  bool ShowWall = false;
  bool ShowThree = false;
  bool ShowFontWidth = true;
  int WallLineCount = 0;
  int Markers = 1;
  int SizeFont = 10;
  int LegendFont = 11;
  int WidthLine = 1;
  std::string XCaption, XUnits, YCaption, YUnits;
  std::string XCaption2, XUnits2, YCaption2, YUnits2;
  std::string XCaption3, XUnits3, YCaption3, YUnits3;
  bool XOnTop = false;
  // Lets the owner adjust a legend text when the window opens.
  std::function<void(int line, std::string& text)> onGetCaption;

  // 1 English, 2 SI, 3 none; clamped.
  int Units() const noexcept { return units_; }
  void SetUnits(int units) noexcept { units_ = units < 1 ? 1 : (units > 3 ? 3 : units); }

  // Run-time state.
  std::string Title;
  bool TitleOnTop = true;
  double LayerTopDepth = 0;
  bool FirstTwenty = true;

  // Lines are added at the end (shown, active, value = position + 1) or
  // freed from the end; n < 0 counts as 0.
  void SetLineCount(LineGroup group, int n);
  // Every line of the group gets n points (zero points added at the end).
  void SetPointCount(LineGroup group, int n);
  int GetLineCount(LineGroup group) const noexcept;
  // Points of the group's first line; 0 without lines.
  int GetPointCount(LineGroup group) const noexcept;
  const TFloatPoint& GetPoint(LineGroup group, int line, int index) const;

  std::vector<TLine>& Lines(LineGroup group) { return groups_[Index(group)]; }
  const std::vector<TLine>& Lines(LineGroup group) const { return groups_[Index(group)]; }
  TLine& Line(LineGroup group, int i) { return Lines(group).at(static_cast<std::size_t>(i)); }
  const TLine& Line(LineGroup group, int i) const {
    return Lines(group).at(static_cast<std::size_t>(i));
  }

  // The line's name, else CurveName followed by its value (shortest general
  // format, up to 15 significant digits).
  std::string LineName(LineGroup group, int i) const;
  std::string LineName(int i) const { return LineName(LineGroup::kMain, i); }

  // The group has a line and its first line more than one point: what the
  // curves need to be drawn and what the graph commands need.
  bool HasCurves(LineGroup group = LineGroup::kMain) const noexcept;

  // "Caption (units)" with the units pattern expanded, or the caption alone.
  std::string AxisCaption(const std::string& caption, const std::string& units) const;

  // Marks every line active; with FirstTwenty, lines 21 onwards of the main
  // group start inactive (the window does this when it opens).
  void ResetActiveLines();

 private:
  static std::size_t Index(LineGroup g) noexcept { return static_cast<std::size_t>(g); }
  std::array<std::vector<TLine>, kLineGroupCount> groups_;
  int units_ = 1;
};

// The units pattern with its tokens F, F1, F2, L, L1, L2 written for `units`
// (1 English, 2 SI); units 3 leaves it unchanged.
std::string ExpandUnits(const std::string& pattern, int units);

}  // namespace korvex::graphs
