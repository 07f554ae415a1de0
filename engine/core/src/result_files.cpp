/*
 * Writes the plot output and the iteration monitor. Each plot function first hands its numbers to
 * the PlotOut value record through whole and real. Then, only when plot.text is usable, it writes
 * the same numbers as formatted text. The value record therefore fills even when the text stream
 * discards everything. The curve functions have a set order: write_py_header, then one curve
 * header per curve, each followed by that curve's points.
 */
#include "korvex/engine/result_files.h"

#include "korvex/engine/fixed_format.h"

namespace korvex::engine {

using namespace fmt;

// A kep of 0 records a single count of zero and stops. Otherwise the points are thinned when kep
// exceeds 1. The first pass, with an empty callback, only counts the rows, so the count can be
// written ahead of the values. The later passes visit the same indices.
void write_pressure_section(PlotOut& plot, int kep, const PressurePoint* points, int count,
                            int unit_system) {
  if (kep == 0) {
    plot.whole(0);
    if (plot.text) plot.text << list(0) << '\n';
    return;
  }
  const bool thin = kep > 1;
  const int rows = for_each_thinned_point(count, unit_system, thin, [](int) {});
  plot.whole(rows);
  for_each_thinned_point(count, unit_system, thin, [&](int i) {
    const PressurePoint& p = points[i];
    // A zero soil pressure is recorded as 1.0E-07. The text at the end of this function gets the
    // same replacement, so values and text agree.
    const double soil = p.soil == 0.0 ? 1.0E-07 : p.soil;
    for (const double v : {p.depth, p.total, soil, p.surcharge}) plot.real(v);
  });
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << list(rows) << '\n';
  for_each_thinned_point(count, unit_system, thin, [&](int i) {
    const PressurePoint& p = points[i];
    out << X(2) << E(10, 3, p.depth) << X(2) << E(10, 3, p.total) << X(2)
        << E(10, 3, p.soil == 0.0 ? 1.0E-07 : p.soil) << X(2) << E(10, 3, p.surcharge) << '\n';
  });
}

void write_py_header(PlotOut& plot, int unit_system, int curves) {
  plot.whole(unit_system);
  plot.whole(curves);
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << list_record(unit_system, curves) << '\n';
}

void write_generated_curve_header(PlotOut& plot, double depth, int points) {
  plot.real(depth);
  plot.whole(points);
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << X(1) << F(10, 2, depth) << X(1) << I(5, points) << '\n';
}

void write_curve_header(PlotOut& plot, int station, int points) {
  plot.whole(station);
  plot.whole(points);
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << list_record(station, points) << '\n';
}

void write_curve_point(PlotOut& plot, double y, double p) {
  plot.real(y);
  plot.real(p);
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << list_record(y, p) << '\n';
}

// Records ncases, count and unit_system, then five values per row. A count of 0 with null rows
// writes only that header, as run_engine does when the input cannot be opened.
void write_result_block(PlotOut& plot, int ncases, const ProfileRow* rows, int count,
                        int unit_system) {
  plot.whole(ncases);
  plot.whole(count);
  plot.whole(unit_system);
  for (int i = 0; i < count; ++i)
    for (const double v :
         {rows[i].depth, rows[i].deflection, rows[i].moment, rows[i].shear, rows[i].reaction})
      plot.real(v);
  std::ostream& out = plot.text;
  if (!out) return;  // a discarded text: nothing to format
  out << list_record(ncases, count, unit_system) << '\n';
  for (int i = 0; i < count; ++i) {
    const ProfileRow& r = rows[i];
    out << X(1) << E(13, 4, r.depth) << X(1) << E(13, 4, r.deflection) << X(1) << E(13, 4, r.moment)
        << X(1) << E(13, 4, r.shear) << X(1) << E(13, 4, r.reaction) << '\n';
  }
}

void write_monitor_heading(std::ostream& out) {
  if (!out) return;  // a discarded text: nothing to format
  out << "\n\n\n     ITERATION MONITOR DATA\n     ----------------------\n";
}

void write_monitor_line(std::ostream& out, const PassRecord& r) {
  if (!out) return;  // a discarded text: nothing to format
  // The off-curve flag prints as YES or NO, then the not_closed count. Each deflection in r.y
  // follows in an E(10,3) field.
  out << X(3) << I(4, r.pass) << X(7) << (r.off_curve ? "YES" + X(6) : "NO" + X(7))
      << I(4, r.not_closed) << X(2);
  for (double y : r.y) out << E(10, 3, y);
  out << '\n';
}

}  // namespace korvex::engine
