/*
 * Runs the soil stage of an analysis. read_soil_records fills state.stage from the data records.
 * generate_pressure_points then builds the earth-pressure points and sets state.sigvh, which
 * generate_py_curves passes on when it builds the p-y curves, so the three must run in that order.
 * Generated values are taken directly when each one survives a round trip through its fixed text
 * field. Otherwise they are read back from a scratch text laid out like the engine's files, so
 * both paths give the same numbers. Errors stop the run by throwing RunStop with a report message.
 */
#include "korvex/engine/soil_branch.h"

#include <array>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "korvex/engine/fixed_format.h"
#include "korvex/engine/read_back.h"
#include "korvex/engine/result_files.h"
#include "korvex/soil/earth_pressure.h"
#include "korvex/soil/pressure_file.h"
#include "korvex/soil/py_curve_file.h"
#include "korvex/soil/py_generation.h"
#include "korvex/soil/py_report.h"

namespace korvex::engine {
namespace {

// Uses the exact text that ReportWriter::error follows with extra blank lines.
[[noreturn]] void too_much_data() {
  throw RunStop(StopKind::InputError, "TOO MUCH DATA FOR AVAILABLE STORAGE");
}

// Runs `write` into an in-memory scratch text; what was written stays in
// `kept` even when the writer stops the run.
template <class Write>
void write_scratch(std::optional<std::string>& kept, Write write) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // On any exception the partial text is kept before the rethrow, so the scratch file still shows
  // how far the writer got.
  try {
    write(out);
  } catch (...) {
    kept = out.str();
    throw;
  }
  kept = out.str();
}

// Runs `write` into the kept scratch text, or into a stream that discards
// everything when the run keeps no scratch texts.
template <class Write>
void run_writer(const RunContext& ctx, std::optional<std::string>& kept, Write write) {
  if (ctx.keep_scratch) {
    write_scratch(kept, write);
  } else {
    // A stream with no buffer starts in a failed state. The writers' stream checks then return
    // early, and nothing is kept.
    std::ostream discard(nullptr);
    write(discard);
  }
}

// A scratch text made from the values after all, for the reader.
template <class Write>
std::string render(Write write) {
  // Fresh text is rendered only when no scratch text was kept, so the read-back path always has a
  // text to read.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  write(out);
  return out.str();
}

std::istringstream read_scratch(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  return in;
}

// A count of zero is accepted. A negative count reports the reader's current line, and a count
// above limit stops with the storage message.
int read_count(ListReader& r, const char* record, int limit) {
  int n = 0;
  r.read(record, n);
  if (n < 0)
    throw RunStop(StopKind::InputError, "ERROR -- NEGATIVE COUNT IN " + std::string(record) +
                                            " ON LINE " + std::to_string(r.line()));
  if (n > limit) too_much_data();
  return n;
}

void read_parameters(ListReader& r, soil::SoilParameters& p) {
  r.read("RECORD 14 (SOIL LAYERS)", p.unit_weight, p.cohesion, p.friction_angle, p.e50, p.k,
         p.sixth);
}

}  // namespace

void read_soil_records(RunState& state, RunContext& ctx) {
  soil::StageInput& s = state.stage;
  ListReader& r = ctx.data;
  // Reads the eight configuration values in record order.
  r.read("RECORD 11 (WALL CONFIGURATION)", s.free_height, s.active_width, s.py_width,
         s.water_depth_backfill, s.water_depth_excavation, s.active_pressure_factor,
         s.pressure_switch, s.backfill_slope);
  r.read("RECORD 12 (SURCHARGE AT TOP)", s.surcharge_at_top, s.legacy[0], s.legacy[1], s.legacy[2],
         s.legacy[3], s.legacy[4]);

  const int nsur = read_count(r, "RECORD 13 (SURCHARGES)", kMaxSurcharges);
  s.surcharges.assign(static_cast<std::size_t>(nsur), {});
  for (auto& x : s.surcharges) {
    r.read("RECORD 13 (SURCHARGES)", x.type, x.magnitude, x.distance, x.width);
    // In unit system 2 the distance and width are divided by 1000, so 2500 becomes 2.5.
    if (s.unit_system == 2) {
      x.distance /= 1000.0;
      x.width /= 1000.0;
    }
  }

  const int nlay = read_count(r, "RECORD 14 (SOIL LAYERS)", kMaxSoilLayers);
  s.layers.assign(static_cast<std::size_t>(nlay), {});
  double previous = 0.0;
  for (auto& layer : s.layers) {
    r.read("RECORD 14 (SOIL LAYERS)", layer.type, layer.bottom_depth);
    // Each thickness is the step from the previous bottom depth. For example, bottoms of 3 and 7
    // give thicknesses of 3 and 4. Depth order is not checked.
    layer.thickness = layer.bottom_depth - previous;
    previous = layer.bottom_depth;
    // Each layer carries two six-value parameter records, top first.
    read_parameters(r, layer.top);
    read_parameters(r, layer.bottom);
  }
}

namespace {

// The report's tables of the generated earth pressure, as data.
GeneratedPressureResult pressure_as_data(const soil::EarthPressureResult& r) {
  // Copies the generator's per-layer profile into result data. Coefficients are filled only for
  // layers that have them. Resultant forces are filled only for layers above the excavation, and
  // only when an excavation index is set.
  GeneratedPressureResult out;
  out.net_active_force = r.resultants.pt;
  out.water_unit_weight = r.water_unit_weight;
  out.water_applied = r.water_applied;
  out.excavation_stress = r.sigvh;
  const auto& layers = r.profile.layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const soil::WorkingLayer& w = layers[i];
    PressureLayerResult l;
    l.soil_type = w.type;
    l.top = w.ztop;
    l.bottom = w.ztop + w.thk;
    l.strength = w.cu;
    l.friction_angle = w.phi;
    l.unit_weight = w.gam;
    l.drained = w.drained;
    l.vertical_stress = w.sigvp;
    l.modification = w.moda;
    l.above_excavation =
        r.profile.excavation != soil::SoilProfile::npos && i < r.profile.excavation;
    if (i < r.coefficients.size()) {
      const soil::LayerCoefficients& c = r.coefficients[i];
      l.ka = c.ka;
      l.ka_computed = c.rankine_ka;
      l.kp = c.kp;
      // The layer counts as having its own coefficient only when kopt exceeds 1.0e-7.
      l.own_coefficient = w.kopt > 1.0e-7;
    }
    if (l.above_excavation && i < r.resultants.layers.size()) {
      const soil::LayerResultant& x = r.resultants.layers[i];
      l.overburden_force = x.pa1;
      l.overburden_depth = x.z1;
      l.weight_force = x.pa2;
      l.weight_depth = x.z2;
      l.cohesion_force = x.pa3;
      l.tension_zone_force = x.pa4;
      l.tension_zone_depth = x.z3;
      l.water = x.water_row;
      // The two water forces are stored with their signs reversed.
      l.water_uniform_force = -x.pw1;
      l.water_triangle_force = -x.pw2;
    }
    out.layers.push_back(l);
  }
  return out;
}

}  // namespace

void generate_pressure_points(RunState& state, RunContext& ctx) {
  soil::EarthPressureResult result;
  run_writer(ctx, ctx.pressure_scratch, [&](std::ostream& out) {
    result = soil::generate_earth_pressure(
        state.stage, state.labels, {ctx.report_stream, ctx.monitor, ctx.console, ctx.warnings},
        out);
  });
  state.sigvh = result.sigvh;
  state.generated_pressure = pressure_as_data(result);
  const std::vector<soil::PressurePoint>& lines = result.file_lines;

  // The values as the engine reads them from the pressure file (E16.9),
  // taken without the text when every one of them reads back exactly.
  bool direct = !ctx.read_scratch_texts && lines.size() <= kMaxPressurePoints;
  for (std::size_t i = 0; direct && i < lines.size(); ++i) {
    PressurePoint& p = state.pressure[i];
    const soil::PressurePoint& q = lines[i];
    direct = read_back_E(16, 9, q.zp, p.depth) && read_back_E(16, 9, q.pat, p.total) &&
             read_back_E(16, 9, q.paw, p.soil) && read_back_E(16, 9, q.paq, p.surcharge);
  }
  int np = static_cast<int>(lines.size());
  if (!direct) {
    // When scratch texts are kept, the kept text is read back. Otherwise the pressure file is
    // rendered fresh, just for this read.
    const std::string rendered = ctx.keep_scratch ? std::string() : render([&](std::ostream& out) {
      soil::write_pressure_file(out, lines);
    });
    std::istringstream in = read_scratch(ctx.keep_scratch ? *ctx.pressure_scratch : rendered);
    ListReader r(in);
    np = read_count(r, "THE PRESSURE FILE", kMaxPressurePoints);
    for (int i = 0; i < np; ++i) {
      PressurePoint& p = state.pressure[i];
      r.read("THE PRESSURE FILE", p.depth, p.total, p.soil, p.surcharge);
    }
  }
  const double wa = state.stage.active_width;
  const double wp = state.stage.py_width;
  for (int i = 0; i < np; ++i) {
    PressurePoint& p = state.pressure[i];
    // Points at or above the free height are scaled by the active width, and deeper ones by the
    // p-y width. With a free height of 5, a depth of 5 uses active_width and a depth of 5.1 uses
    // py_width.
    const double w = p.depth <= state.free_height ? wa : wp;
    p.total *= w;
    p.soil *= w;
    p.surcharge *= w;
  }
  state.pressure_count = np;
  // This is taken after the width scaling. It is 0 when there are no points.
  state.stage.last_total_load = np > 0 ? state.pressure[np - 1].total : 0.0;
}

void add_user_surcharges(RunState& state, RunContext& ctx) {
  // The surcharge formulas are relative to the free height.
  if (state.stage.free_height < 1.0E-6) {
    const char* warning = "WARNING -- FREE HEIGHT BELOW 1.0E-6: SURCHARGE PRESSURES TAKEN AS ZERO";
    ctx.report.empty(2);
    ctx.report.line(std::string("     ") + warning);
    if (ctx.warnings != nullptr) ctx.warnings->push_back(warning);
  }
  const double wa = state.stage.active_width;
  for (int i = 0; i < state.pressure_count; ++i) {
    PressurePoint& p = state.pressure[i];
    // Every point here uses the active width, whatever its depth. The total is rebuilt from the
    // soil value, which already carries the width applied in generate_pressure_points.
    p.surcharge = wa * soil::surcharge_pressure_at(state.stage, p.depth);
    p.total = p.soil + p.surcharge;
  }
}

namespace {

// One generated curve as the engine reads it from the curve file: the
// header's depth and rows 1 to 34 (17 excavation rows, then 17 backfill).
struct CurveRows {
  double depth = 0.0;
  std::array<double, kMaxCurvePoints> p{};
  std::array<double, kMaxCurvePoints> y{};
};

// The rows taken without the text; false when a value would not read back
// exactly, or when a row's fields would run together (a negative deflection
// right after the resistance, with no blank between them).
bool take_rows(const soil::GeneratedCurve& c, CurveRows& rows) {
  // The faces fill rows.p and rows.y excavation first, at index face times kFacePoints plus k.
  if (!read_back_list(c.depth, rows.depth)) return false;
  const bool adjoining = c.spacing == soil::RowSpacing::kOneThenNone;
  for (int face = 0; face < 2; ++face) {
    const soil::FacePoints& f = face == 0 ? c.excavation : c.backfill;
    for (int k = 0; k < soil::kFacePoints; ++k) {
      const auto at = static_cast<std::size_t>(face * soil::kFacePoints + k);
      if (adjoining && std::signbit(f.y[k])) return false;
      if (!read_back_E(soil::kCurveFieldWidth, soil::kCurveFieldDigits, f.p[k], rows.p[at]) ||
          !read_back_E(soil::kCurveFieldWidth, soil::kCurveFieldDigits, f.y[k], rows.y[at]))
        return false;
    }
  }
  return true;
}

CurveFaceResult face_as_data(const soil::FaceParameters& f) {
  CurveFaceResult out;
  out.criterion = soil::face_rule_summary(f.criterion, f.soil_type);
  out.soil_type = f.soil_type;
  out.depth = f.depth;
  out.unit_weight = f.unit_weight;
  out.vertical_stress = f.vertical_stress;
  out.ultimate = f.ultimate;
  out.p_multiplier = f.p_multiplier;
  out.share = f.share;
  return out;
}

GeneratedCurveResult curve_as_data(const soil::GeneratedCurve& c, int station, double depth) {
  // Pairs the station and depth with the summaries of the two faces as generated.
  return {station, depth, face_as_data(c.excavation_made), face_as_data(c.backfill_made)};
}

}  // namespace

void generate_py_curves(RunState& state, RunContext& ctx) {
  std::vector<soil::GeneratedCurve> generated;
  run_writer(ctx, ctx.curve_scratch, [&](std::ostream& out) {
    soil::generate_py_curves(state.stage, state.sigvh, state.labels,
                             {ctx.report_stream, ctx.monitor, ctx.console, ctx.warnings}, out,
                             &generated);
  });
  const int users = state.curve_count;

  // The generated curves as the engine reads them from the curve file, taken
  // without the text when every value reads back exactly.
  std::vector<CurveRows> rows(generated.size());
  // The direct path needs no user curves at all, neither counted nor listed on the stage, because
  // user curves would come first in the file.
  bool direct = !ctx.read_scratch_texts && users == 0 && state.stage.user_curves.empty() &&
                static_cast<int>(generated.size()) <= kMaxCurves;
  for (std::size_t i = 0; direct && i < generated.size(); ++i)
    direct = take_rows(generated[i], rows[i]);
  const char* rec = "THE CURVE FILE";
  // The text is rendered only when it will be read: not direct, and no kept scratch text.
  const std::string rendered =
      direct || ctx.keep_scratch ? std::string() : render([&](std::ostream& out) {
        soil::write_curve_file(out, state.stage.user_curves, generated);
      });
  // On the direct path the reader gets an empty text and is never read.
  std::istringstream in = read_scratch(direct             ? std::string()
                                       : ctx.keep_scratch ? *ctx.curve_scratch
                                                          : rendered);
  ListReader r(in);
  int total = static_cast<int>(generated.size());
  if (!direct) r.read(rec, total);
  ctx.console << fmt::list(total) << '\n';
  // The file must hold at least the user curves. A larger total than kMaxCurves stops with the
  // storage message.
  if (total < users)
    throw RunStop(StopKind::InputError, "ERROR -- THE CURVE FILE HOLDS FEWER CURVES THAN GIVEN");
  if (total > kMaxCurves) too_much_data();

  // User curves come first; their points stay as read from the data file.
  for (int i = 0; i < users; ++i) {
    int node = 0;
    int npts = 0;
    r.read(rec, node, npts);
    if (npts < 0 || npts > kMaxCurvePoints) too_much_data();
    for (int k = 0; k < npts; ++k) {
      int index = 0;
      double p = 0, y = 0;
      r.read(rec, index, p, y);
    }
  }

  const int unit_system = state.control.unit_system;
  write_py_header(ctx.plot, unit_system, total);
  for (int i = 0; i < users; ++i) {
    const PyCurve& c = state.curves[i];
    // JS was stored as the station plus 4, so subtracting 4 gives the station. The plot gets PC
    // divided by h.
    write_curve_header(ctx.plot, c.JS - 4, c.NPTS);
    for (int k = 0; k < c.NPTS; ++k) write_curve_point(ctx.plot, c.W[k], c.PC[k] / state.geo.h);
  }

  const double h = state.geo.h;
  CurveRows read;
  state.generated_curves.clear();
  for (int i = users; i < total; ++i) {
    if (!direct) {
      int npts = 0;
      r.read(rec, read.depth, npts);
      // Only read-back curves are checked. The point index on each row is read and dropped.
      if (npts != kMaxCurvePoints)
        throw RunStop(StopKind::InputError, "ERROR -- UNEXPECTED POINT COUNT IN THE CURVE FILE");
      for (int k = 0; k < kMaxCurvePoints; ++k) {
        int index = 0;
        r.read(rec, index, read.p[static_cast<std::size_t>(k)],
               read.y[static_cast<std::size_t>(k)]);
      }
    }
    const CurveRows& row = direct ? rows[static_cast<std::size_t>(i)] : read;
    const double depth = row.depth;
    const auto& p = row.p;
    const auto& y = row.y;
    // The station is the depth over the increment. A depth of 3.0 with an h of 0.5 gives station 6
    // and a JS of 10. A NaN fails the first test.
    const double st = depth / h;
    if (!(st >= 0.0) || st > kMaxNodes + 4)
      throw RunStop(StopKind::InputError, "ERROR -- A GENERATED CURVE LIES OUTSIDE THE WALL");
    PyCurve& c = state.curves[i];
    c = PyCurve{};
    const int station = static_cast<int>(std::lround(st));
    // A result entry is added only for curves that came from this generation, so extra curves read
    // from text add none.
    if (static_cast<std::size_t>(i - users) < generated.size())
      state.generated_curves.push_back(
          curve_as_data(generated[static_cast<std::size_t>(i - users)], station, depth));
    c.JS = c.JE = station + 4;
    c.CONT = 1;
    // Of the 34 rows, 33 are kept. The first excavation row is not copied. Backfill deflections
    // and excavation resistances change sign.
    c.NPTS = 33;
    // Backfill face first (records 34 down to 18) with deflections towards the
    // backfill negative, then the excavation face (records 2 to 17).
    for (int k = 0; k < 17; ++k) {
      c.W[k] = -y[static_cast<std::size_t>(33 - k)];
      c.PC[k] = p[static_cast<std::size_t>(33 - k)];
    }
    for (int k = 0; k < 16; ++k) {
      c.W[17 + k] = y[static_cast<std::size_t>(1 + k)];
      c.PC[17 + k] = -p[static_cast<std::size_t>(1 + k)];
    }
    // Without user curves the header carries the depth. Otherwise it carries the station.
    if (users == 0)
      write_generated_curve_header(ctx.plot, depth, 33);
    else
      write_curve_header(ctx.plot, station, 33);
    for (int k = 0; k < 33; ++k) {
      write_curve_point(ctx.plot, c.W[k], c.PC[k]);
      // PC is scaled by h only after its point is plotted, so the plot holds the unscaled value.
      c.PC[k] *= h;
    }
  }
  // User and generated curves now fill state.curves up to total.
  state.curve_count = total;
}

}  // namespace korvex::engine
