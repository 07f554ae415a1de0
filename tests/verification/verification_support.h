#pragma once
// Small helpers shared by the verification cases: data-file pieces, one
// analysis in memory, and figure series.
#include <string>
#include <vector>

#include "korvex/engine/analysis.h"
#include "verification_cases.h"

namespace korvex::verification {

// A number as a data file gives it (ten significant digits), or shorter
// for a label; "." whatever the locale.
std::string num(double v, int digits = 10);

// Control record (record 2) with the counts the cases use.
std::string control(int units, int nbc, int nsect, int npyset = 0, int kpy = 0, int nmei = 0,
                    int ntie = 0);

// Record 3: increments, increment length, allowable deflection 1000, closure
// tolerance 1e-9, free height 0, width.
std::string wall(int n, double h, double width = 12);

// The last problem of an analysis of `data`; an analysis that does not
// complete gives a problem without stations, which every comparison fails.
// With `keep`, the data file goes with the case as `name`.
engine::ProblemResult analyse_last(const std::string& data, Case* keep = nullptr,
                                   const std::string& name = {});

// An empty figure with its texts.
Figure figure(std::string name, std::string caption, std::string x_label, std::string y_label);

// A series from two lists.
Series series(std::string name, std::vector<double> x, std::vector<double> y, bool markers);

// The station of `p` nearest to depth `z`.
std::size_t station_at(const engine::ProblemResult& p, double z);

// A value of a problem's station column, NaN when the station is missing.
double at(const std::vector<double>& column, std::size_t station);

// The curve-depth tolerance of the p-y generator, set for a scope.
class CurveDepthTolerance {
 public:
  explicit CurveDepthTolerance(double fraction);
  ~CurveDepthTolerance();
  CurveDepthTolerance(const CurveDepthTolerance&) = delete;
  CurveDepthTolerance& operator=(const CurveDepthTolerance&) = delete;

 private:
  double saved_;
};

// A free-headed pile 0.6 m wide and 12 m long in weak rock from its head,
// `nodes` increments, a lateral load `load` kN at the head (SI data file).
std::string rock_pile(int nodes, double load);

}  // namespace korvex::verification
