#pragma once
// Report sections of p-y generation: the soil tables below the excavation
// level, the reduction factors, and per curve face its heading, parameter
// table and points. Depths passed to the table writers are already in the
// frame they are printed in.
#include <ostream>
#include <string>
#include <vector>

#include "korvex/engine/unit_labels.h"
#include "korvex/soil/py_continuous_wall.h"
#include "korvex/soil/py_face_points.h"
#include "korvex/soil/py_profile.h"
#include "korvex/soil/soil_streams.h"
#include "korvex/soil/stage_input.h"

namespace korvex::soil {

// How a criterion prints its points: F20.5, E20.3 or D20.5.
enum class PointStyle { kFixed, kExponent, kDoubleExponent };

// Banner, excavation level, layer list, the weight table of each face and
// the strength table.
void write_py_profile_report(std::ostream& os, const PyProfile& profile, const StageInput& in,
                             const engine::UnitLabels& u);
void write_reduction_factors(std::ostream& os, const std::vector<PyModRow>& rows);
// Which rule makes the springs of a wall of WA/WP = `ratio`: a continuous
// wall's, the pile criteria of a row of elements, or the transition between
// them.
void write_curve_rule(std::ostream& os, double ratio);
// The same in a few words, for the results as data.
std::string curve_rule_summary(double ratio);
// The rule that made one face, in a few words, for the results as data:
// the criterion of soil type `criterion` (1 to 7) with its source, or (0)
// a continuous wall's springs in a layer of `soil_type`.
std::string face_rule_summary(int criterion, int soil_type);
// The parameter table of a continuous wall's face.
void write_continuous_wall_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                 double b, double phi_degrees, bool drained,
                                 const ContinuousWallFace& c);
// In the transition: the share of the continuous wall's spring in the face.
void write_share_line(std::ostream& os, double share);
void write_py_curves_heading(std::ostream& os);

void write_face_heading(std::ostream& os, Face face);
// The "Y" and "P" heads with units; clays print them as "Y," and "P,".
void write_yp_heads(std::ostream& os, const engine::UnitLabels& u, bool with_commas);
void write_face_point(std::ostream& os, double y, double p, PointStyle style);
void write_multiplier_line(std::ostream& os, double pm, double ym);
// Free-format line of the stiff clays: "XEQ", the layer number and values.
void write_xeq_line(std::ostream& os, int layer, const std::vector<double>& values);
// The warnings go into the report and into the warnings kept as data.
void write_small_deflection_warning(const SoilStreams& out, double modulus);
// A layer whose criterion needs the k column and finds 0 there.
void write_zero_modulus_warning(const SoilStreams& out, int layer, int soil_type);
// Layers whose curves cannot follow the criterion within the tolerance
// because the storage for curves is full, with how far their springs then
// depart from it between curves (fractions of the ultimate resistance and of
// the initial modulus).
struct CurveShortfall {
  int layer = 0;  // 1-based
  double resistance = 0.0;
  double modulus = 0.0;
};
void write_curve_storage_warning(const SoilStreams& out, int capacity, double tolerance,
                                 const std::vector<CurveShortfall>& layers);

void write_soft_clay_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                           double c, double gamma, double e50);
void write_stiff_clay_wet_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                double b, double c, double ca, double gamma, double e50);
void write_stiff_clay_dry_table(std::ostream& os, const engine::UnitLabels& u, double depth,
                                double b, double c, double ca, double gamma, double e50);
void write_sand_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                      double phi_degrees, double gamma, double a, double b_factor, double pst,
                      double psd);
void write_silt_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                      double phi_degrees, double gamma, double a, double b_factor, double puc,
                      double pu_friction);
void write_strong_rock_table(std::ostream& os, const engine::UnitLabels& u, Face face, double depth,
                             double b, double c);
void write_weak_rock_table(std::ostream& os, const engine::UnitLabels& u, double depth, double b,
                           double qu, double eir, double gamma, double krm);

}  // namespace korvex::soil
