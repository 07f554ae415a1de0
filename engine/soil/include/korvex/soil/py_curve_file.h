#pragma once
// The curve file "soildata" that p-y generation hands to the engine: the
// curve count, the user curves, then per generated curve a header line and
// 17 rows for each face. The engine reads it list-directed.
#include <ostream>
#include <vector>

#include "korvex/soil/py_face_points.h"
#include "korvex/soil/stage_input.h"

namespace korvex::soil {

inline constexpr const char* kCurveFileName = "soildata";

// The fields of p and y in a curve row, E16.9: nine significant digits, the
// precision of the pressure file, which the solver takes as the file holds
// them.
inline constexpr int kCurveFieldWidth = 16;
inline constexpr int kCurveFieldDigits = 9;

// Blanks between the fields of a curve row, which each criterion sets.
enum class RowSpacing { kOneBlank, kTwoBlanks, kOneThenNone };

// What made one face of a generated curve, as the report's table of the
// face gives it (engine units).
struct FaceParameters {
  // The soil type (1 to 7) whose criterion made the face, or 0 for a
  // continuous wall's springs between active and passive pressure.
  int criterion = 0;
  int soil_type = 0;           // the layer's soil type
  double depth = 0.0;          // below the face's ground surface
  double unit_weight = 0.0;    // mean effective unit weight above (the pile criteria)
  double vertical_stress = 0;  // the face's vertical stress (a continuous wall)
  double ultimate = 0.0;       // pu per length of wall, before multipliers and offset
  double p_multiplier = 1.0;
  // In the transition: the share of the continuous wall's spring; 0
  // outside it.
  double share = 0.0;
};

// One generated curve as the curve file holds it: its header depth, its rows
// of both faces (the multipliers and the active-pressure offset applied) and
// the spacing of those rows, with what made each face.
struct GeneratedCurve {
  double x = 0.0;      // depth in the p-y profile (from the first p-y layer's top)
  double depth = 0.0;  // below the top of the wall: the header's depth
  RowSpacing spacing = RowSpacing::kOneBlank;
  FacePoints excavation;
  FacePoints backfill;
  FaceParameters excavation_made;
  FaceParameters backfill_made;
};

void write_curve_count(std::ostream& os, int count);
void write_user_curves(std::ostream& os, const std::vector<UserCurve>& curves);
// depth: below the top of the wall; every generated curve has 34 rows.
void write_curve_header(std::ostream& os, double depth);
// Rows 1 to 17 of one face: point number, p, y.
void write_face_rows(std::ostream& os, const FacePoints& points, RowSpacing spacing);
// The header and the 34 rows of one generated curve.
void write_generated_curve(std::ostream& os, const GeneratedCurve& curve);
// The whole file: the count, the user curves, then the generated curves.
void write_curve_file(std::ostream& os, const std::vector<UserCurve>& users,
                      const std::vector<GeneratedCurve>& generated);

}  // namespace korvex::soil
