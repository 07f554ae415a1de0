/*
 * Turns one p-y layer of the profile into curves. At each of the layer's depths it computes the
 * excavation face and then the backfill face, using the criterion of the soil type or a continuous
 * wall's springs. It writes a table and points to the report and rows to the curve file, and it
 * may record the pair into run.record. The layer functions share state through PyRun: run.made
 * holds the parameters of the face being written, and run.accumulated and run.equivalent hold each
 * layer's built-up resistance and equivalent depth. Layers must be generated top-down, and the
 * excavation face of a curve must come before its backfill face.
 */
#include "py_layer_curves.h"

#include <cmath>
#include <string>

#include "korvex/engine/fixed_format.h"
#include "korvex/engine/run_stop.h"
#include "korvex/soil/py_clay_criteria.h"
#include "korvex/soil/py_continuous_wall.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_equivalent_depth.h"
#include "korvex/soil/py_report.h"
#include "korvex/soil/py_rock_criteria.h"
#include "korvex/soil/py_sand_silt_criteria.h"

namespace korvex::soil {
namespace fmt = engine::fmt;
namespace {

// Used only to print friction angles in degrees.
constexpr double kRadiansToDegrees = 180.0 / 3.1416;
// Excavation comes first, because write_rows opens a curve's header and record on that face and
// the backfill face fills in the record's back(). The layer loops also accumulate resistance only
// on the excavation face.
constexpr Face kFaces[] = {Face::kExcavation, Face::kBackfill};

// Layer numbers in messages count from 1.
[[noreturn]] void stop_layer(int layer, const std::string& what) {
  throw engine::RunStop(engine::StopKind::SoilStop,
                        "STOP -- P-Y LAYER " + std::to_string(layer + 1) + ": " + what);
}

// Multipliers, offset and faces at one curve depth.
struct CurveFrame {
  double x = 0.0;
  // Equal to x on a layer's first curve, so the interval to the previous curve is zero.
  double previous_x = 0.0;
  double pm = 1.0;
  double ym = 1.0;
};

int curve_count(const PyRun& run, int layer) {
  return static_cast<int>(run.depths[static_cast<std::size_t>(layer)].size());
}

CurveFrame frame_at(const PyRun& run, int layer, int curve) {
  const auto& xs = run.depths[static_cast<std::size_t>(layer)];
  CurveFrame f;
  f.x = xs[static_cast<std::size_t>(curve)];
  f.previous_x = curve > 0 ? xs[static_cast<std::size_t>(curve) - 1] : f.x;
  // Multipliers are looked up at the backfill-side depth, free height plus x; for example, a free
  // height of 3 and x of 2 read them at 5.
  const double zw = run.in.free_height + f.x;
  f.pm = run.multipliers.p(zw);
  f.ym = run.multipliers.y(zw);
  return f;
}

double face_depth(const PyRun& run, Face face, double x) {
  // x is measured from the excavation level, so the backfill face sits deeper by the free height.
  return face == Face::kExcavation ? x : run.in.free_height + x;
}

double accumulated_above(const PyRun& run, int layer) {
  // Sums only the layers above, which must already have been generated in this run.
  double sum = 0.0;
  for (int j = 0; j < layer; ++j) sum += run.accumulated[static_cast<std::size_t>(j)];
  return sum;
}

// The excavation face is reduced and the backfill face raised by the offset.
FacePoints finish(const FacePoints& raw, Face face, const CurveFrame& f, double pm, double offset,
                  int layer) {
  FacePoints out;
  // Example: pm 0.8, a raw p of 100 and an offset of 5 give 75 on the excavation face and 85 on
  // the backfill face; y takes only the y multiplier.
  const double signed_offset = face == Face::kExcavation ? -offset : offset;
  for (int k = 0; k < kFacePoints; ++k) {
    out.y[k] = f.ym * raw.y[k];
    out.p[k] = pm * raw.p[k] + signed_offset;
    // A non-finite point from any criterion stops the run instead of reaching the curve file.
    if (!std::isfinite(out.y[k]) || !std::isfinite(out.p[k]))
      stop_layer(layer, "THE P-Y CURVE AT X =" + fmt::F(10, 2, f.x) +
                            " CANNOT BE GENERATED FROM THE SOIL DATA");
  }
  return out;
}

void begin_face(PyRun& run, Face face) {
  write_face_heading(run.out.report, face);
}

// The rows of a face in the curve file, the excavation face after the
// curve's header line.
void write_rows(PyRun& run, Face face, double x, const FacePoints& pts, RowSpacing spacing) {
  // The file's depth is measured on the backfill side from the top of the first p-y layer.
  const double depth = run.in.free_height + x - run.profile.layers.front().top;
  if (face == Face::kExcavation) write_curve_header(run.curve_file, depth);
  write_face_rows(run.curve_file, pts, spacing);
  // Recording is optional; with no record vector, only the files are written.
  if (run.record == nullptr) return;
  if (face == Face::kExcavation) {
    // The backfill part stays empty until the backfill face of the same curve fills it.
    run.record->push_back({x, depth, spacing, pts, {}, run.made, {}});
  } else {
    // Relies on this curve's excavation face having pushed the record just before.
    run.record->back().backfill = pts;
    run.record->back().backfill_made = run.made;
  }
}

// Sets what makes the face about to be written (a pile criterion).
void made_by(PyRun& run, int layer, Face face, double x, double unit_weight, double ultimate,
             double pm) {
  FaceParameters& m = run.made;
  // Reset first so nothing from the previous face survives; callers that add a share, a vertical
  // stress or another criterion must do so after this call.
  m = FaceParameters{};
  m.soil_type = run.profile.layers[static_cast<std::size_t>(layer)].type;
  m.criterion = m.soil_type;
  m.depth = face_depth(run, face, x);
  m.unit_weight = unit_weight;
  m.ultimate = ultimate;
  m.p_multiplier = pm;
}

void write_points(PyRun& run, Face face, double x, const FacePoints& pts, PointStyle style,
                  RowSpacing spacing) {
  for (int k = 0; k < kFacePoints; ++k) write_face_point(run.out.report, pts.y[k], pts.p[k], style);
  write_rows(run, face, x, pts, spacing);
}

void check_clay_strength(int layer, double c) {
  // A negated test, so a NaN strength also stops.
  if (!(c > 0.0)) stop_layer(layer, "THE UNDRAINED STRENGTH OF A CLAY MUST BE GREATER THAN 0");
}

void check_sand(int layer, double phi, double gamma) {
  if (!(phi > 0.0)) stop_layer(layer, "THE FRICTION ANGLE OF A SAND MUST BE GREATER THAN 0");
  if (!(gamma > 0.0))
    stop_layer(layer, "THE EFFECTIVE UNIT WEIGHT OF A SAND MUST BE GREATER THAN 0");
}

void check_silt(PyRun& run, int layer, double phi) {
  const double cos_phi = std::cos(phi);
  // 1 - cos² is sin², so the test catches an angle within about 1e-5 radian of zero or of a
  // multiple of pi.
  if (1.0 - cos_phi * cos_phi < 1.0e-10) {
    run.out.console << "\n\n"
                    << fmt::X(7) << "WARNING-------The Angle of the slope can not\n"
                    << fmt::X(7) << "              be greater than the internal  \n"
                    << fmt::X(7) << "              friction angle of the sand.   \n";
    stop_layer(layer, "THE FRICTION ANGLE OF A SILT MUST BE GREATER THAN 0");
  }
}

// The clay at a curve depth, with the excavation face's unit weight.
ClaySoil clay_at(const PyRun& run, int layer, double x) {
  // The mean strength ca starts at 0 and is filled in by the layer functions that use it; the unit
  // weight is the excavation face's.
  ClaySoil s{run.props.c(x), 0.0, run.props.gamma_avg(x, Face::kExcavation), run.props.e50(x),
             run.in.py_width};
  check_clay_strength(layer, s.c);
  if (!(s.e50 > 0.0)) stop_layer(layer, "E50 OF A CLAY MUST BE GREATER THAN 0");
  return s;
}

// The same soil with the unit weight of `face`: each face is submerged below
// its own water table.
template <class Soil>
Soil on_face(const PyRun& run, Soil s, Face face, double x) {
  // Only the unit weight changes; strength and stiffness stay those at depth x.
  s.gamma = run.props.gamma_avg(x, face);
  return s;
}

WallSoil wall_soil_at(const PyRun& run, int layer, double x) {
  return {run.profile.layers[static_cast<std::size_t>(layer)].type, run.props.phi(x),
          run.props.c(x)};
}

// The continuous wall's curve at depth x of layer `layer`.
ContinuousWallCurve continuous_curve_at(const PyRun& run, int layer, double x) {
  ContinuousWallDepth d;
  d.soil = wall_soil_at(run, layer, x);
  d.b = run.in.py_width;
  // The front is loaded at its own depth x and the back at the backfill depth z.
  const double z = run.in.free_height + x;
  d.front = run.stresses.excavation(x);
  d.back = run.stresses.backfill(z);
  d.active_back = run.stresses.backfill_active(z);
  d.front_height = x;
  d.back_height = z;
  d.y_far = run.in.wall_length;
  return continuous_wall_curve(d);
}

void write_continuous_face(const PyRun& run, Face face, double x, const WallSoil& soil,
                           const ContinuousWallFace& c) {
  // Undrained soils print a friction angle of zero.
  const bool drained = !undrained(soil.type);
  write_continuous_wall_table(run.out.report, run.labels, face_depth(run, face, x), run.in.py_width,
                              drained ? soil.phi * kRadiansToDegrees : 0.0, drained, c);
}

// In the transition from a continuous wall to a row of elements the row's
// finished face `row` is blended with the continuous wall's; the report
// shows the continuous wall's face and the share.
FacePoints in_transition(PyRun& run, Face face, const CurveFrame& f, int layer,
                         const FacePoints& row) {
  const double share = run.continuous_share;
  // A share that is zero, negative or NaN leaves the row's face as it is.
  if (!(share > 0.0)) return row;
  const ContinuousWallCurve c = continuous_curve_at(run, layer, f.x);
  const ContinuousWallFace& cf = face == Face::kExcavation ? c.excavation : c.backfill;
  // Set after made_by, which would otherwise clear them.
  run.made.share = share;
  run.made.vertical_stress = cf.sigma;
  write_continuous_face(run, face, f.x, wall_soil_at(run, layer, f.x), cf);
  write_share_line(run.out.report, share);
  const double pm = run.multipliers.p_continuous(run.in.free_height + f.x);
  // The continuous face gets its own p multiplier and offset before the share blends it with the
  // row face.
  return blend_faces(finish(cf.points, face, f, pm, c.offset, layer), row, share);
}

// A layer of a continuous wall: the same checks of the data as the pile
// criteria make, then each face's passive spring.
void check_continuous_soil(PyRun& run, int j, double x) {
  const int type = run.profile.layers[static_cast<std::size_t>(j)].type;
  if (undrained(type)) {
    check_clay_strength(j, run.props.c(x));
  } else if (type == kSilt) {
    check_silt(run, j, run.props.phi(x));
  } else {
    check_sand(j, run.props.phi(x), run.props.gamma_avg(x, Face::kExcavation));
  }
}

void continuous_wall_layer(PyRun& run, int j) {
  // These springs neither set an equivalent depth nor add to the accumulated resistance, so the
  // layers below get nothing from this one.
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    check_continuous_soil(run, j, f.x);
    const WallSoil soil = wall_soil_at(run, j, f.x);
    const ContinuousWallCurve c = continuous_curve_at(run, j, f.x);
    const double pm = run.multipliers.p_continuous(run.in.free_height + f.x);
    for (Face face : kFaces) {
      const ContinuousWallFace& cf = face == Face::kExcavation ? c.excavation : c.backfill;
      const FacePoints pts = finish(cf.points, face, f, pm, c.offset, j);
      made_by(run, j, face, f.x, 0.0, cf.pu, pm);
      // The criterion is recorded as 0 instead of the soil type, and the unit weight passed is 0.
      run.made.criterion = 0;
      run.made.vertical_stress = cf.sigma;
      begin_face(run, face);
      write_continuous_face(run, face, f.x, soil, cf);
      write_yp_heads(run.out.report, run.labels, false);
      write_points(run, face, f.x, pts, PointStyle::kFixed, RowSpacing::kOneBlank);
      write_multiplier_line(run.out.report, pm, f.ym);
    }
  }
}

void soft_clay_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  double& accumulated = run.accumulated[static_cast<std::size_t>(j)];
  double& xeq = run.equivalent[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    const ClaySoil s = clay_at(run, j, f.x);
    // Only the first curve of a layer below the first sets the equivalent depth, from its own
    // strength and the resistance above; the first layer keeps 0.
    if (i == 0 && j > 0)
      xeq = soft_clay_equivalent_depth(s.c, s.gamma, b, accumulated_above(run, j));
    // The criterion is evaluated at the face depth plus xeq - top, as if the layer's soil reached
    // up to xeq; for example, a top of 4 and xeq of 2.5 shift every depth by -1.5.
    const double shift = j > 0 ? xeq - layer.top : 0.0;
    const double offset = clay_active_offset(run.sigvh, s.c, b);
    for (Face face : kFaces) {
      const double xf = face_depth(run, face, f.x);
      const ClaySoil sf = on_face(run, s, face, f.x);
      const SoftClayFace r = soft_clay_face(sf, xf + shift);
      made_by(run, j, face, f.x, sf.gamma, r.pu, f.pm);
      begin_face(run, face);
      write_soft_clay_table(run.out.report, run.labels, xf, b, sf.c, sf.gamma, sf.e50);
      const FacePoints pts =
          in_transition(run, face, f, j, finish(r.points, face, f, f.pm, offset, j));
      write_yp_heads(run.out.report, run.labels, true);
      for (int k = 0; k < kFacePoints; ++k) {
        // A raw deflection of practically zero past the first point brings a warning that names
        // the initial modulus.
        if (k > 0 && r.points.y[k] < 1.0e-14)
          write_small_deflection_warning(run.out, soft_clay_initial_modulus(r.pu, r.y50));
        write_face_point(run.out.report, pts.y[k], pts.p[k], PointStyle::kFixed);
      }
      write_rows(run, face, f.x, pts, RowSpacing::kOneBlank);
      write_multiplier_line(run.out.report, f.pm, f.ym);
      // Rectangle rule using the lower curve's pu over each interval; for example, curves at 2 and
      // 3 with pu 40 at 3 add 40.
      if (face == Face::kExcavation && i > 0) accumulated += r.pu * (f.x - f.previous_x);
    }
  }
}

void stiff_clay_free_water_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  double& accumulated = run.accumulated[static_cast<std::size_t>(j)];
  double& xeq = run.equivalent[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  const double first_x = run.depths[static_cast<std::size_t>(j)][0];
  double integral = 0.0;
  double c_previous = 0.0;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    ClaySoil s = clay_at(run, j, f.x);
    // Mean strength over the layer's curves so far; the first layer takes it
    // from the layer top.
    if (j == 0) {
      s.ca = run.props.cavg(f.x, j);
    } else if (i == 0) {
      // With one curve so far, the mean is the strength itself, which also avoids dividing by a
      // zero span.
      s.ca = s.c;
    } else {
      // Trapezoidal integral of c from the layer's first curve. For example, c 10 at x 1 and 20 at
      // x 2 give 15/1 = 15; then c 30 at x 3 adds 25, for 40/2 = 20.
      integral += (f.x - f.previous_x) * (c_previous + s.c) / 2.0;
      s.ca = integral / (f.x - first_x);
    }
    c_previous = s.c;
    if (i == 0 && j > 0)
      xeq = stiff_clay_free_water_equivalent_depth(s.c, s.ca, s.gamma, b, f.x,
                                                   accumulated_above(run, j));
    const double offset = clay_active_offset(run.sigvh, s.c, b);
    for (Face face : kFaces) {
      const double xu = face_depth(run, face, f.x);
      const ClaySoil sf = on_face(run, s, face, f.x);
      const StiffClayWetFace r = stiff_clay_free_water_face(sf, f.x, xu, layer.k);
      made_by(run, j, face, f.x, sf.gamma, r.pc, f.pm);
      begin_face(run, face);
      write_stiff_clay_wet_table(run.out.report, run.labels, xu, b, sf.c, sf.ca, sf.gamma, sf.e50);
      write_xeq_line(run.out.report, j + 1, {xeq, f.x});
      const FacePoints pts =
          in_transition(run, face, f, j, finish(r.points, face, f, f.pm, offset, j));
      run.out.report << '\n';
      write_points(run, face, f.x, pts, PointStyle::kFixed, RowSpacing::kOneBlank);
      if (face == Face::kExcavation && i > 0)
        accumulated += (f.x - f.previous_x) * r.pc * stiff_clay_residual_factor(r.as);
    }
  }
}

void stiff_clay_dry_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  double& accumulated = run.accumulated[static_cast<std::size_t>(j)];
  double& xeq = run.equivalent[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    ClaySoil s = clay_at(run, j, f.x);
    s.ca = run.props.cavg(f.x, j);
    double computed = 0.0;
    if (i == 0 && j > 0) {
      computed = stiff_clay_dry_equivalent_depth(s.c, s.ca, s.gamma, b, accumulated_above(run, j));
      xeq = layer.top;  // printed only: the curves use the plain depth
    }
    const double offset = clay_active_offset(run.sigvh, s.c, b);
    for (Face face : kFaces) {
      const double xu = face_depth(run, face, f.x);
      const ClaySoil sf = on_face(run, s, face, f.x);
      const StiffClayDryFace r = stiff_clay_dry_face(sf, xu);
      made_by(run, j, face, f.x, sf.gamma, r.pu, f.pm);
      begin_face(run, face);
      if (face == Face::kExcavation && i == 0 && j > 0) {
        // The computed equivalent depth and the layer top are both printed, once per layer, ahead
        // of the first excavation table.
        write_xeq_line(run.out.report, j + 1, {computed, f.x});
        write_xeq_line(run.out.report, j + 1, {xeq, f.x});
      }
      write_stiff_clay_dry_table(run.out.report, run.labels, xu, b, sf.c, sf.ca, sf.gamma, sf.e50);
      const FacePoints pts =
          in_transition(run, face, f, j, finish(r.points, face, f, f.pm, offset, j));
      write_yp_heads(run.out.report, run.labels, false);
      write_xeq_line(run.out.report, j + 1, {xeq, f.x, xu});
      write_points(run, face, f.x, pts, PointStyle::kFixed, RowSpacing::kOneBlank);
      write_multiplier_line(run.out.report, f.pm, f.ym);
      if (face == Face::kExcavation && i > 0) accumulated += r.pu * (f.x - f.previous_x);
    }
  }
}

// Sand and silt build up resistance with the trapezoidal rule, the last
// curve carrying its pu to the layer bottom.
void accumulate_friction(double& accumulated, const CurveFrame& f, int curve, int curves, double pu,
                         double& pu_previous, double bottom) {
  // Example: curves at 0, 1 and 2 with pu 0, 10 and 20 and the bottom at 3 add 5, 15 and then 20,
  // or 40 in all; a single curve adds only (bottom - x) * pu.
  if (curve > 0) accumulated += (f.x - f.previous_x) * (pu + pu_previous) / 2.0;
  if (curve == curves - 1) accumulated += (bottom - f.x) * pu;
  pu_previous = pu;
}

// Heads, points and multiplier line of a sand or silt face.
void friction_face_tail(PyRun& run, Face face, const FacePoints& pts, const CurveFrame& f,
                        PointStyle style, RowSpacing spacing) {
  write_yp_heads(run.out.report, run.labels, false);
  write_points(run, face, f.x, pts, style, spacing);
  write_multiplier_line(run.out.report, f.pm, f.ym);
}

void sand_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  double& accumulated = run.accumulated[static_cast<std::size_t>(j)];
  double& xeq = run.equivalent[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  double pu_previous = 0.0;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    const FrictionSoil s{run.props.phi(f.x), 0.0, run.props.gamma_avg(f.x, Face::kExcavation), b,
                         layer.k};
    check_sand(j, s.phi, s.gamma);
    if (i == 0 && j > 0)
      xeq = sand_equivalent_depth(s.phi, s.gamma, b, f.x, accumulated_above(run, j));
    const double shift = j > 0 ? xeq - layer.top : 0.0;
    for (Face face : kFaces) {
      const double xf = face_depth(run, face, f.x);
      const FrictionSoil sf = on_face(run, s, face, f.x);
      const SandFace r = sand_face(sf, xf, xf + shift);
      // The active offset depends on the face's own ka, so it is taken per face rather than once
      // per curve as for clay.
      const double offset = sand_active_offset(run.sigvh, r.resistance.ka, b);
      made_by(run, j, face, f.x, sf.gamma, r.pu, f.pm);
      begin_face(run, face);
      write_sand_table(run.out.report, run.labels, xf, b, sf.phi * kRadiansToDegrees, sf.gamma,
                       r.factors.a, r.factors.b, r.resistance.wedge, r.resistance.flow_around);
      const FacePoints pts =
          in_transition(run, face, f, j, finish(r.points, face, f, f.pm, offset, j));
      friction_face_tail(run, face, pts, f, PointStyle::kFixed, RowSpacing::kOneBlank);
      if (face == Face::kExcavation)
        accumulate_friction(accumulated, f, i, curve_count(run, j), r.pu, pu_previous,
                            layer.bottom);
    }
  }
}

void silt_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  double& accumulated = run.accumulated[static_cast<std::size_t>(j)];
  double& xeq = run.equivalent[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  double pu_previous = 0.0;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    const FrictionSoil s{run.props.phi(f.x), run.props.c(f.x),
                         run.props.gamma_avg(f.x, Face::kExcavation), b, layer.k};
    check_silt(run, j, s.phi);
    if (i == 0 && j > 0)
      xeq = silt_equivalent_depth(s.phi, s.c, s.gamma, b, f.x, accumulated_above(run, j));
    const double shift = j > 0 ? xeq - layer.top : 0.0;
    for (Face face : kFaces) {
      const double xf = face_depth(run, face, f.x);
      const FrictionSoil sf = on_face(run, s, face, f.x);
      const SiltFace r = silt_face(sf, xf + shift);
      // Silt's offset also takes its cohesion.
      const double offset = silt_active_offset(run.sigvh, r.resistance.ka, sf.c, b);
      made_by(run, j, face, f.x, sf.gamma, r.pu, f.pm);
      begin_face(run, face);
      write_silt_table(run.out.report, run.labels, xf, b, sf.phi * kRadiansToDegrees, sf.gamma,
                       r.factors.a, r.factors.b, r.pu_cohesion, r.pu_friction);
      const FacePoints pts =
          in_transition(run, face, f, j, finish(r.points, face, f, f.pm, offset, j));
      // Silt points are written in exponent form with two blank rows, while sand points are fixed
      // form with one.
      friction_face_tail(run, face, pts, f, PointStyle::kExponent, RowSpacing::kTwoBlanks);
      if (face == Face::kExcavation)
        accumulate_friction(accumulated, f, i, curve_count(run, j), r.pu, pu_previous,
                            layer.bottom);
    }
  }
}

void strong_rock_layer(PyRun& run, int j) {
  const double b = run.in.py_width;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    const double qu = run.props.c(f.x);
    if (!(qu > 0.0)) stop_layer(j, "THE STRENGTH OF ROCK MUST BE GREATER THAN 0");
    for (Face face : kFaces) {
      const double xf = face_depth(run, face, f.x);
      const double gamma = run.props.gamma_avg(f.x, face);
      // The p multiplier goes into the rock criterion itself, so finish scales by 1 and adds no
      // offset.
      const StrongRockFace r = strong_rock_face(qu, gamma, b, xf, f.pm);
      const FacePoints pts = finish(r.points, face, f, 1.0, 0.0, j);
      made_by(run, j, face, f.x, gamma, r.pu, f.pm);
      // There is no begin_face heading here; the rock table takes the face itself.
      write_strong_rock_table(run.out.report, run.labels, face, xf, b, r.c);
      write_yp_heads(run.out.report, run.labels, false);
      write_points(run, face, f.x, pts, PointStyle::kDoubleExponent, RowSpacing::kOneThenNone);
    }
  }
}

void weak_rock_layer(PyRun& run, int j) {
  const PyLayer& layer = run.profile.layers[static_cast<std::size_t>(j)];
  const double b = run.in.py_width;
  // Strength entry 2j of the profile is averaged with the strength at each curve depth to give qua
  // below the first layer; for example, 100 and 200 give 150.
  const double top_strength = run.profile.strength[2 * static_cast<std::size_t>(j)].c;
  for (int i = 0; i < curve_count(run, j); ++i) {
    const CurveFrame f = frame_at(run, j, i);
    const double qu = run.props.c(f.x);
    // A zero strength at the first curve depth is let through; only further down the layer does it
    // stop the run.
    if (qu < 1.0e-10 && i > 0) {
      run.out.console << '\n'
                      << fmt::X(7) << "--------------------WARNING----------------------\n"
                      << fmt::X(7) << "THE COHESIVE STRENGTH IS 0 FOR ROCK ACCORING TO THE INPUT\n"
                      << fmt::X(7) << "DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
      stop_layer(j, "THE STRENGTH OF WEAK ROCK IS 0");
    }
    WeakRock rock;
    rock.qua = j == 0 ? run.props.cavg(f.x, j) : 0.5 * (top_strength + qu);
    // RQD comes from the sixth property column, eir from the layer's k column, and krm from the
    // E50 column.
    rock.rqd = run.props.sixth(f.x);
    rock.eir = layer.k;
    rock.krm = run.props.e50(f.x);
    rock.b = b;
    if (!(rock.krm > 0.0))
      stop_layer(j, "KRM (THE E50 COLUMN) OF WEAK ROCK MUST BE GREATER THAN 0");
    // Beyond 150 the strength reduction turns negative, and so would the rock.
    if (!(rock.rqd >= 0.0 && rock.rqd <= 100.0))
      stop_layer(j, "RQD OF WEAK ROCK MUST BE FROM 0 TO 100 PERCENT");
    for (Face face : kFaces) {
      const double xf = face_depth(run, face, f.x);
      const double gamma = run.props.gamma_avg(f.x, face);
      // Depth below the layer top; the 1e-8 gives a curve at the top on the excavation face a
      // depth of 1e-8 rather than 0.
      const WeakRockFace r = weak_rock_face(rock, xf - layer.top + 1.0e-8);
      const FacePoints pts = finish(r.points, face, f, f.pm, 0.0, j);
      made_by(run, j, face, f.x, gamma, r.pur, f.pm);
      begin_face(run, face);
      write_weak_rock_table(run.out.report, run.labels, xf, b, qu, rock.eir, gamma, rock.krm);
      write_yp_heads(run.out.report, run.labels, false);
      write_points(run, face, f.x, pts, PointStyle::kExponent, RowSpacing::kTwoBlanks);
    }
  }
}

bool uses_k_column(int type) {
  // Types whose criteria read the layer's k column.
  return type == kStiffClayFreeWater || type == kSand || type == kSilt || type == kWeakRock;
}

}  // namespace

void generate_layer_curves(PyRun& run, int layer) {
  // at() throws std::out_of_range for a layer index past the profile.
  const PyLayer& l = run.profile.layers.at(static_cast<std::size_t>(layer));
  // Cleared so each generation of the layer starts its accumulated resistance from zero.
  run.accumulated[static_cast<std::size_t>(layer)] = 0.0;
  const bool rock = l.type == kStrongRock || l.type == kWeakRock;
  // A continuous wall's springs do not use the k column; rock keeps its
  // criteria whatever the spacing.
  if (uses_k_column(l.type) && (rock || run.continuous_share < 1.0)) {
    if (l.k < 0.0) stop_layer(layer, "THE SUBGRADE MODULUS k MUST NOT BE NEGATIVE");
    // A zero k only warns, while a negative one stops.
    if (l.k == 0.0) write_zero_modulus_warning(run.out, layer + 1, l.type);
  }
  // A full continuous share replaces every non-rock criterion with the continuous wall's springs;
  // below that, the wall blends in through in_transition.
  if (!rock && run.continuous_share >= 1.0) return continuous_wall_layer(run, layer);
  switch (l.type) {
    case kStiffClayFreeWater:
      return stiff_clay_free_water_layer(run, layer);
    case kStiffClayDry:
      return stiff_clay_dry_layer(run, layer);
    case kSand:
      return sand_layer(run, layer);
    case kSilt:
      return silt_layer(run, layer);
    case kStrongRock:
      return strong_rock_layer(run, layer);
    case kWeakRock:
      return weak_rock_layer(run, layer);
    default:
      // Any type not listed above takes the soft clay criterion.
      return soft_clay_layer(run, layer);
  }
}

}  // namespace korvex::soil
