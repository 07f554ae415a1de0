#pragma once
// Small helpers shared by the verification cases: data-file pieces, one
// analysis in memory, and figure series.
#include <functional>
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

// The value at x of the broken line through (xs, ys), xs ascending: linear
// between two points, as the program reads its pressure points and its p-y
// curves; NaN outside the points or when there are none.
double polyline(const std::vector<double>& xs, const std::vector<double>& ys, double x);

// A comparison at x, where the reference defines the quantity: the
// program's values `ys` at its own points `xs` are read at x along their
// broken line; `reference` gives the reference at x, and `as_sampled` the
// reference as the program samples it at one of its points (the reference
// there, or at the program's grid depth, or rounded as its file rounds it),
// which read along the same broken line gives the sampling's share.
Comparison at_reference_point(std::string quantity, double x, const std::vector<double>& xs,
                              const std::vector<double>& ys,
                              const std::function<double(double)>& reference,
                              const std::function<double(double)>& as_sampled, double tolerance);

// v rounded to the significant digits of a field of the curve file (E16.9:
// nine), as the solver takes it.
double as_curve_file(double v);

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

// Das's cantilever sheet pile in sand by his method (Principles of
// Foundation Engineering, ch. 14: net pressures, simplified fixed-earth
// support), water at the same level on both sides, L1 above and L2 below
// the water table to the dredge line (L2 = 0: dry), kN and m.
struct DasCantilever {
  double l3, p, zbar, l4, d, mmax;
};
DasCantilever das_cantilever(double ka, double kp, double g, double gsat, double l1, double l2);

// Das Ex. 14.1 as a data file: 5 m of sand above the dredge line, water 2 m
// below the top on both sides, embedment `d`, EI = 50 000 kN·m²/m,
// increments of 0.05 m, per metre of wall.
std::string das_wall(double d);

}  // namespace korvex::verification
