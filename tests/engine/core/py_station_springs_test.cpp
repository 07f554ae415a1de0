// The springs the engine actually uses below the excavation level, station
// by station: generated curves read back as the engine reads them and
// interpolated between their stations as each pass does, against the
// published criteria worked out here at the depth of each station.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/engine/iteration.h"
#include "korvex/engine/problem_model.h"
#include "korvex/engine/unit_labels.h"
#include "korvex/soil/py_curve_depths.h"
#include "korvex/soil/py_generation.h"

using korvex::engine::Geometry;
using korvex::engine::PyCurve;
using korvex::engine::StationArrays;
namespace soil = korvex::soil;

namespace {

constexpr double kPiEngine = 3.1416;  // the criteria's pi and degree conversion

struct Soil {
  double gamma, c, phi_deg, e50, k, sixth;
};

struct SpringCase {
  bool si;
  int type;
  double thickness;  // of the p-y layer, engine units
  double ratio;      // WA/WP
};

struct Wall {
  double h, free_height, b;
  int nodes;
};

Wall wall_for(const SpringCase& s) {
  Wall w;
  w.h = s.si ? 0.25 : 6.0;
  w.free_height = s.si ? 3.0 : 120.0;
  w.b = s.si ? 0.6 : 24.0;
  // The layer ends at the cut two increments below the tip.
  w.nodes = static_cast<int>(std::lround((w.free_height + s.thickness) / w.h)) - 2;
  return w;
}

Soil soil_for(const SpringCase& s) {
  if (s.si) {
    switch (s.type) {
      case 1:
        return {8.0, 20.0, 0.0, 0.01, 0.0, 0.0};
      case 2:
        return {9.0, 100.0, 0.0, 0.005, 135000.0, 0.0};
      case 3:
        return {19.0, 100.0, 0.0, 0.005, 0.0, 0.0};
      case 4:
        return {9.0, 0.0, 35.0, 0.0, 24400.0, 0.0};
      case 5:
        return {9.0, 10.0, 30.0, 0.0, 24400.0, 0.0};
      case 6:
        return {22.0, 20000.0, 0.0, 0.0, 0.0, 0.0};
      default:
        return {22.0, 5000.0, 0.0, 0.0005, 500000.0, 50.0};
    }
  }
  switch (s.type) {
    case 1:
      return {0.06, 5.0, 0.0, 0.01, 0.0, 0.0};
    case 2:
      return {0.068, 12.0, 0.0, 0.007, 500.0, 0.0};
    case 3:
      return {0.068, 12.0, 0.0, 0.007, 0.0, 0.0};
    case 4:
      return {0.068, 0.0, 32.0, 0.0, 90.0, 0.0};
    case 5:
      return {0.068, 2.0, 30.0, 0.0, 90.0, 0.0};
    case 6:
      return {0.08, 3000.0, 0.0, 0.0, 0.0, 0.0};
    default:
      return {0.08, 800.0, 0.0, 0.0005, 1.0e5, 50.0};
  }
}

soil::StageInput stage_for(const SpringCase& s) {
  const Wall w = wall_for(s);
  const Soil k = soil_for(s);
  soil::StageInput in;
  in.unit_system = s.si ? 2 : 1;
  in.py_curve_code = 2;
  in.free_height = w.free_height;
  in.py_width = w.b;
  in.active_width = s.ratio * w.b;
  in.water_depth_backfill = in.water_depth_excavation = 1.0e6;
  in.node_count = w.nodes;
  in.increment_length = w.h;
  in.wall_length = w.nodes * w.h;
  soil::SoilLayer layer;
  layer.type = s.type;
  layer.thickness = layer.bottom_depth = w.free_height + s.thickness;
  layer.top = layer.bottom = {k.gamma, k.c, k.phi_deg, k.e50, k.k, k.sixth};
  in.layers.push_back(layer);
  return in;
}

// ---- The criteria, one face at depth z below its surface (x below the
// excavation level for the factors read at the curve depth). ----

struct Face {
  double pu = 0.0;                  // ultimate resistance
  double y_match = 0.0;             // y50, yrm or the criterion's matching point
  double y_ult = 0.0;               // where the ultimate (or residual) resistance holds
  double y_first = 0.0;             // first deflection after 0 of the criterion's 17 points
  double k0 = 0.0;                  // initial modulus: the slope up to that point
  std::function<double(double)> p;  // the criterion's p(y)
};

template <class F>
Face with_formula(Face f, double y_max, F formula) {
  f.p = formula;
  if (f.k0 == 0.0) f.k0 = formula(f.y_first) / f.y_first;
  // The ultimate resistance is the largest the face offers (a silt with
  // cohesion peaks at ym above its pu).
  const int n = 2000;
  for (int i = 0; i <= n; ++i) f.pu = std::max(f.pu, formula(y_max * i / n));
  return f;
}

double table(const std::vector<double>& xs, const std::vector<double>& vs, double r) {
  std::size_t i = 1;
  while (i + 1 < xs.size() && r >= xs[i]) ++i;
  return vs[i - 1] + (vs[i] - vs[i - 1]) * (r - xs[i - 1]) / (xs[i] - xs[i - 1]);
}

// Reese, Cox and Koop (1974) sand factors A and B (static).
double sand_a(double r) {
  return table({0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6},
               {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88}, r);
}
double sand_b(double r) {
  return table({0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6},
               {2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50}, r);
}

// Wedge and flow-around resistance of a frictional soil.
std::pair<double, double> wedge_flow(double phi, double g, double b, double z, double pi) {
  const double a = phi / 2, be = pi / 4 + phi / 2, k0 = 0.4;
  const double ka = std::pow(std::tan(pi / 4 - phi / 2), 2);
  const double t = std::tan(be), tp = std::tan(phi), ta = std::tan(a), tbp = std::tan(be - phi);
  const double pst = g * z *
                     (k0 * z * tp * std::sin(be) / (tbp * std::cos(a)) +
                      t / tbp * (b + z * t * ta) + k0 * z * t * (tp * std::sin(be) - ta) - ka * b);
  const double psd = ka * b * g * z * (std::pow(t, 8) - 1) + k0 * b * g * z * tp * std::pow(t, 4);
  return {pst, psd};
}

Face matlock(const Soil& s, double b, double z) {
  Face f;
  f.pu = s.c * b * std::min(3 + s.gamma * z / s.c + 0.5 * z / b, 9.0);
  const double y50 = 2.5 * s.e50 * b;
  f.y_match = y50;
  f.y_ult = 8 * y50;
  f.y_first = 8 * y50 * 0.00025;
  const double pu = f.pu;
  return with_formula(f, 10 * y50,
                      [=](double y) { return y >= 8 * y50 ? pu : 0.5 * pu * std::cbrt(y / y50); });
}

// Reese, Cox and Koop (1975), static, with free water; x for the factor As.
Face stiff_wet(const Soil& s, double b, double x, double z) {
  const double as = table({0, 1, 2, 3, 4, 5}, {0.223, 0.46, 0.55, 0.59, 0.60, 0.60}, x / b);
  const double pc = std::min(2 * s.c * b + s.gamma * b * z + 2.83 * s.c * z, 11 * s.c * b);
  const double y50 = s.e50 * b, ks = z * s.k, ay = as * y50;
  Face f;
  f.pu = pc;
  f.y_match = y50;
  f.y_ult = 100 * ay;
  f.y_first = 0.5 * ay;
  return with_formula(f, 120 * ay, [=](double y) {
    double p;
    if (y <= ay)
      p = 0.5 * pc * std::sqrt(y / y50);
    else if (y <= 6 * ay)
      p = 0.5 * pc * std::sqrt(y / y50) - 0.055 * pc * std::pow((y - ay) / ay, 1.25);
    else if (y <= 18 * ay)
      p = 0.5 * pc * std::sqrt(6 * as) - 0.411 * pc - 0.0625 / y50 * pc * (y - 6 * ay);
    else
      p = 0.5 * pc * std::sqrt(6 * as) - 0.411 * pc - 0.75 * pc * as;
    return std::min(p, ks * y);
  });
}

// Welch and Reese (1972), stiff clay without free water.
Face welch_reese(const Soil& s, double b, double z) {
  Face f;
  f.pu = std::min(3 * s.c * b + s.gamma * b * z + 0.5 * s.c * z, 9 * s.c * b);
  const double y50 = 2.5 * s.e50 * b, pu = f.pu;
  f.y_match = y50;
  f.y_ult = 16 * y50;
  f.y_first = 16 * y50 * 1.0e-5;
  return with_formula(f, 20 * y50, [=](double y) {
    return y >= 16 * y50 ? pu : 0.5 * pu * std::pow(y / y50, 0.25);
  });
}

// Reese, Cox and Koop (1974) static sand.
Face sand(const Soil& s, double b, double z) {
  const double phi = s.phi_deg * kPiEngine / 180;
  const auto [pst, psd] = wedge_flow(phi, s.gamma, b, z, kPiEngine);
  const double ps = std::min(pst, psd);
  const double pu = sand_a(z / b) * ps, pm = sand_b(z / b) * ps, ks = z * s.k;
  double ym = b / 60, yu = 3 * b / 80;
  const double m = (pu - pm) / (yu - ym), n = pm / (m * ym), c = pm / std::pow(ym, 1 / n);
  double yk = std::pow(c / ks, n / (n - 1));
  if (yu < yk) {
    ym = ym * (pu / ks) / yu;
    yu = pu / ks;
    yk = ym / 10;
  }
  Face f;
  f.pu = pu;
  f.y_match = ym;
  f.y_ult = yu;
  f.k0 = ks;  // the first points lie on the initial line
  return with_formula(f, 1.2 * yu, [=](double y) {
    double p = ks * y;
    if (y > yk || y >= ym) p = y < ym ? c * std::pow(y, 1 / n) : (y < yu ? pm + m * (y - ym) : pu);
    return std::min(p, ks * y);
  });
}

// The c-phi soil: the sand frame with a cohesion term.
Face silt(const Soil& s, double b, double z) {
  const double pi = 4 * std::atan(1.0);
  const double phi = s.phi_deg * kPiEngine / 180;
  const auto [pst, psd] = wedge_flow(phi, s.gamma, b, z, pi);
  const double puphi = std::min(pst, psd);
  const double puc = s.c * b * std::min(3 + s.gamma * z / s.c + 0.5 * z / b, 9.0);
  const double pu = sand_a(z / b) * puphi + puc, pm = 1.5 * puphi + puc, ks = z * s.k;
  double ym = b / 60, yu = 3 * b / 80;
  const double m = (pu - pm) / (yu - ym), n = pm / (std::fabs(m) * ym);
  const double c = pm / std::pow(ym, 1 / n);
  double yk = std::pow(c / ks, n / (n - 1));
  Face f;
  f.pu = pu;
  f.k0 = ks;
  int shape = 1;
  double y1 = 0, y2 = 0;
  if (!(yk >= 0 && yk < ym)) {
    y1 = (pm - m * ym) / (ks - m);
    if (y1 >= ym && y1 < yu) {
      shape = 2;
    } else {
      y2 = pu / ks;
      shape = y2 >= yu ? 3 : 1;
    }
  }
  if (shape == 1 && yu < yk) {
    ym = ym * (pu / ks) / yu;
    yu = pu / ks;
    yk = ym / 10;
  }
  f.y_match = shape == 1 ? ym : (shape == 2 ? y1 : y2);
  f.y_ult = shape == 3 ? y2 : yu;
  return with_formula(f, 1.2 * std::max(yu, y2), [=](double y) {
    double p;
    if (shape == 1)
      p = y <= yk ? ks * y
                  : (y <= ym ? c * std::pow(y, 1 / n) : (y <= yu ? pm + m * (y - ym) : pu));
    else if (shape == 2)
      p = y <= y1 ? ks * y : (y <= yu ? ks * y1 + m * (y - y1) : pu);
    else
      p = y <= y2 ? ks * y : pu;
    return std::min(p, ks * y);
  });
}

// Strong rock: the brittle curve; checked on its rising branches and at
// the last point before the drop to the residual resistance.
Face strong_rock(const Soil& s, double b, double z) {
  const double c = s.c / 2, es = 2000 * c, y1 = 0.0004 * b, y2 = 0.0024 * b;
  Face f;
  f.pu = c * b;
  // y1 lies between two points of the curve (at multiples of y2/15), so
  // the initial line is checked at its last point and the rising branch
  // between its last two points.
  f.y_match = 2 * y2 / 15;
  f.y_ult = 0.9 * y2;
  f.y_first = y2 / 15;
  const double residual = 0.5 * s.gamma * b * z;
  return with_formula(f, 1.1 * y2, [=](double y) {
    if (y < y1) return es * y;
    if (y < y2) return es * y1 + 100 * c * (y - y1);
    return residual;
  });
}

// Reese (1997) weak rock; z below the top of the rock on this face.
Face weak_rock(const Soil& s, double b, double z) {
  const double alpha = 1 - s.sixth / 150;
  const double xr = z + 1.0e-8;
  const double pur = xr <= 3 * b ? alpha * s.c * (b + 1.4 * xr) : 5.2 * alpha * s.c * b;
  const double kir = xr <= 3 * b ? s.k * (100 + 400 * xr / (3 * b)) : 500 * s.k;
  const double yrm = s.e50 * b;
  const double ya = std::pow(pur / (2 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
  Face f;
  f.pu = pur;
  f.y_match = yrm;
  f.y_ult = 12 * yrm;
  f.y_first = 0.0005 * yrm;
  return with_formula(f, 13 * yrm, [=](double y) {
    return y < ya ? kir * y : std::min(0.5 * pur * std::pow(y / yrm, 0.25), pur);
  });
}

Face criterion(const SpringCase& s, double x, double z) {
  const Soil k = soil_for(s);
  const double b = wall_for(s).b;
  switch (s.type) {
    case 1:
      return matlock(k, b, z);
    case 2:
      return stiff_wet(k, b, x, z);
    case 3:
      return welch_reese(k, b, z);
    case 4:
      return sand(k, b, z);
    case 5:
      return silt(k, b, z);
    case 6:
      return strong_rock(k, b, z);
    default:
      return weak_rock(k, b, z);
  }
}

double p_multiplier(const SpringCase& s) {
  return s.ratio >= 1.1 && s.ratio < 3.1 ? 0.5292 * std::pow(s.ratio, 0.5659) : 1.0;
}

// ---- The engine's side: the curve file read back and assembled. ----

std::vector<PyCurve> read_back(const std::string& file, double h) {
  std::istringstream in(file);
  int total = 0;
  in >> total;
  std::vector<PyCurve> curves(static_cast<std::size_t>(total));
  for (PyCurve& c : curves) {
    double depth = 0;
    int n = 0;
    in >> depth >> n;
    double p[34], y[34];
    for (int k = 0; k < 34; ++k) {
      int index = 0;
      in >> index >> p[k] >> y[k];
    }
    c.JS = c.JE = static_cast<int>(std::lround(depth / h)) + 4;
    c.CONT = 1;
    c.NPTS = 33;
    for (int k = 0; k < 17; ++k) {
      c.W[k] = -y[33 - k];
      c.PC[k] = p[33 - k] * h;
    }
    for (int k = 0; k < 16; ++k) {
      c.W[17 + k] = y[1 + k];
      c.PC[17 + k] = -p[1 + k] * h;
    }
  }
  return curves;
}

struct Generated {
  std::vector<PyCurve> curves;
  std::string report;
};

Generated generate(const SpringCase& s) {
  const soil::StageInput in = stage_for(s);
  std::ostringstream report, monitor, console, file;
  soil::generate_py_curves(in, 0.0, korvex::engine::UnitLabels::for_code(s.si ? -1 : 1),
                           {report, monitor, console}, file);
  return {read_back(file.str(), in.increment_length), report.str()};
}

// Resistance per length at every station for the deflection `y(station)`
// (positive: towards the excavation), as one pass of the iteration builds it.
std::vector<double> engine_resistance(const SpringCase& s, std::vector<PyCurve> curves,
                                      const std::vector<double>& y) {
  const Wall w = wall_for(s);
  StationArrays st;
  Geometry g;
  g.set(w.nodes, w.h);
  for (int j = 0; j <= w.nodes; ++j)
    st.Y[static_cast<std::size_t>(j + 4)] = y[static_cast<std::size_t>(j)];
  bool off = false;
  EXPECT_TRUE(
      korvex::engine::apply_py_curves(st, g, curves.data(), static_cast<int>(curves.size()), off));
  std::vector<double> p(static_cast<std::size_t>(w.nodes + 1));
  for (int j = 0; j <= w.nodes; ++j) {
    const std::size_t J = static_cast<std::size_t>(j + 4);
    const double force = st.QQ[J] - st.SS[J] * st.Y[J];
    // The resistance opposes the deflection.
    p[static_cast<std::size_t>(j)] = (y[static_cast<std::size_t>(j)] > 0 ? -force : force) / w.h;
  }
  return p;
}

std::string name(const SpringCase& s) {
  std::ostringstream o;
  o << (s.si ? "SI" : "English") << " type " << s.type << " layer " << s.thickness << " WA/WP "
    << s.ratio;
  return o.str();
}

// Worst departure, as a fraction of the local ultimate resistance, over the
// stations strictly below the cut and above the tip (both of which carry
// half a spring), on the face named by `backfill`, at the deflection
// `pick(face)`.
template <class Pick>
double worst_departure(const SpringCase& s, const Generated& gen, bool backfill, Pick pick,
                       std::string& where) {
  const Wall w = wall_for(s);
  const int cut = static_cast<int>(std::lround(w.free_height / w.h));
  const double pm = p_multiplier(s);
  std::vector<double> y(static_cast<std::size_t>(w.nodes + 1), 0.0);
  std::vector<Face> faces(static_cast<std::size_t>(w.nodes + 1));
  for (int j = cut + 1; j < w.nodes; ++j) {
    const double x = j * w.h - w.free_height;
    faces[static_cast<std::size_t>(j)] = criterion(s, x, backfill ? w.free_height + x : x);
    const double yy = pick(faces[static_cast<std::size_t>(j)]);
    y[static_cast<std::size_t>(j)] = backfill ? -yy : yy;
  }
  const std::vector<double> p = engine_resistance(s, gen.curves, y);
  double worst = 0.0;
  for (int j = cut + 1; j < w.nodes; ++j) {
    const Face& f = faces[static_cast<std::size_t>(j)];
    const double yy = std::fabs(y[static_cast<std::size_t>(j)]);
    const double d = std::fabs(p[static_cast<std::size_t>(j)] - pm * f.p(yy)) / (pm * f.pu);
    if (d > worst) {
      worst = d;
      where = "station " + std::to_string(j) + " p " +
              std::to_string(p[static_cast<std::size_t>(j)]) + " criterion " +
              std::to_string(pm * f.p(yy));
    }
  }
  return worst;
}

std::vector<SpringCase> setups() {
  std::vector<SpringCase> out;
  for (int type = 1; type <= 7; ++type) {
    for (double t : {2.0, 5.0, 10.0, 20.0}) out.push_back({true, type, t, 4.0});
    for (double t : {2.0, 6.0, 20.0, 60.0}) out.push_back({false, type, 12.0 * t, 4.0});
    out.push_back({true, type, 10.0, 2.0});  // group reduction
  }
  return out;
}

class StationSprings : public ::testing::TestWithParam<SpringCase> {};

TEST_P(StationSprings, FollowTheCriterionAtEveryStation) {
  const SpringCase s = GetParam();
  const Generated gen = generate(s);
  ASSERT_GE(gen.curves.size(), 5u);
  const double tol = soil::kCurveDepthTolerance;
  for (bool backfill : {false, true}) {
    std::string where;
    const char* face = backfill ? " backfill" : " excavation";
    EXPECT_LE(worst_departure(
                  s, gen, backfill, [](const Face& f) { return f.y_match; }, where),
              tol)
        << name(s) << face << " at the matching deflection, " << where;
    EXPECT_LE(worst_departure(
                  s, gen, backfill, [](const Face& f) { return f.y_ult; }, where),
              tol)
        << name(s) << face << " at the ultimate, " << where;
  }
}

// The initial modulus the engine uses at each station (a deflection far
// below every curve's first point) against the criterion's.
TEST_P(StationSprings, InitialModulusFollowsTheCriterion) {
  const SpringCase s = GetParam();
  const Generated gen = generate(s);
  const Wall w = wall_for(s);
  const int cut = static_cast<int>(std::lround(w.free_height / w.h));
  const double pm = p_multiplier(s);
  for (bool backfill : {false, true}) {
    std::vector<double> y(static_cast<std::size_t>(w.nodes + 1), 0.0);
    std::vector<Face> faces(static_cast<std::size_t>(w.nodes + 1));
    for (int j = cut + 1; j < w.nodes; ++j) {
      const double x = j * w.h - w.free_height;
      const Face f = criterion(s, x, backfill ? w.free_height + x : x);
      faces[static_cast<std::size_t>(j)] = f;
      // Far below the first point, where the first segment holds. Weak rock
      // has no point at y = 0, and the engine drops the first point of the
      // excavation face (its first segment runs from the backfill face's
      // first point to the excavation face's second): there the secant to
      // the first point each face keeps.
      const double at = s.type == 7 ? (backfill ? 1.0 : 2.0) * f.y_first
                                    : 1.0e-3 * (f.y_first > 0 ? f.y_first : w.b / 600);
      y[static_cast<std::size_t>(j)] = backfill ? -at : at;
    }
    const std::vector<double> p = engine_resistance(s, gen.curves, y);
    double worst = 0.0;
    std::string where;
    for (int j = cut + 1; j < w.nodes; ++j) {
      const std::size_t i = static_cast<std::size_t>(j);
      const double k = p[i] / std::fabs(y[i]);
      const double at = std::fabs(y[i]);
      const double want = pm * (s.type == 7 ? faces[i].p(at) / at : faces[i].k0);
      const double d = std::fabs(k - want) / std::max(std::fabs(k), std::fabs(want));
      if (d > worst) {
        worst = d;
        where = "station " + std::to_string(j) + " modulus " + std::to_string(k) + " criterion " +
                std::to_string(want);
      }
    }
    EXPECT_LE(worst, soil::kCurveDepthTolerance)
        << name(s) << (backfill ? " backfill, " : " excavation, ") << where;
  }
}

INSTANTIATE_TEST_SUITE_P(SoilTypesAndLayers, StationSprings, ::testing::ValuesIn(setups()),
                         [](const ::testing::TestParamInfo<SpringCase>& i) {
                           const SpringCase& s = i.param;
                           std::string n = std::string(s.si ? "SI" : "English") + "_type" +
                                           std::to_string(s.type) + "_" +
                                           std::to_string(static_cast<int>(s.thickness)) +
                                           (s.ratio < 3.1 ? "_group" : "");
                           return n;
                         });

}  // namespace
