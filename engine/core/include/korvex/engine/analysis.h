#pragma once
// The engine as a library: one analysis of a data file held in memory.
//
// An analysis reads the data file's text, solves its problems and hands them
// back as data; on request it also keeps the report, plot-data and monitor
// texts exactly as the entry point writes them into files. It touches no
// file, no current folder, no standard output and no process locale, and it
// keeps all of its state in objects of its own: any number of analyses may
// run at the same time on different threads.
//
// Nothing is thrown across this interface. Input the engine cannot use comes
// back as an InputError (message, record, line); any other failure inside the
// engine (out of memory included) comes back as AnalysisStatus::Failed with
// its message, and the report then ends with that message and "END OF
// ANALYSIS" like any early stop.
#include <ctime>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::engine {

inline constexpr const char* kEngineVersion = "2015.5.15";

struct AnalysisOptions {
  // Keep the report, plot-data and monitor texts (and the scratch texts),
  // and the plot-data file's values at full precision.
  bool keep_texts = false;
  // Where the console lines of the run go; discarded when null.
  std::ostream* console = nullptr;
  // Banner version text and the file names printed in each report.
  std::string version = kEngineVersion;
  std::string data_file = "wall.kv5d";
  std::string report_file = "wall.kv5o";
  std::string plot_file = "wall.kv5p";
  // Local date and time printed in each report; the system clock when empty.
  std::function<std::tm()> now;
  // Test seam: called before each problem is solved (1-based number). An
  // exception it throws is handled as any failure inside the engine.
  std::function<void(int problem)> before_solve;
  // Test seam: take the earth-pressure points and the generated curves from
  // the scratch texts the soil stage writes, as the entry point's files hold
  // them, even where they are taken directly from the values (each value
  // then reads back exactly, so the results are the same to the bit).
  bool read_scratch_texts = false;
};

enum class AnalysisStatus {
  Completed,   // every problem solved; the report ends with "END OF ANALYSIS"
  InputError,  // input the engine cannot use; see Analysis::error
  SoilStop,    // the soil stage stopped the run; its message is in `error`
  Failed,      // the engine failed (out of memory, ...); see Analysis::failure
};

struct InputError {
  std::string message;  // the report's message, e.g. "ERROR -- DATA FILE ENDS IN ..."
  std::string record;   // e.g. "RECORD 2 (CONTROL)"; empty where no record applies
  int line = 0;         // data-file line last read (1-based; 0 before the first)
};

struct TiebackResult {
  int number = 0;    // 1-based, in file order
  int station = 0;   // station of the tieback
  double depth = 0;  // as the report prints it (inches in English units)
  double horizontal_per_station = 0;
  double along_per_station = 0;
  double per_tieback = 0;
};

// One earth-pressure point: loads per unit length of wall (width applied).
struct PressureResult {
  double depth = 0, total = 0, soil = 0, surcharge = 0;
};

// One p-y curve as the solver used it: deflections y and soil resistance p
// per unit length of wall, for stations first_station..last_station.
// Multipliers are applied. Here p has the sign of y (the soil's resistance
// to a deflection y is -p): the data file, the plot-data file and the p-y
// graphs give the force on the wall, -p, which opposes the deflection.
struct CurveResult {
  int first_station = 0;
  int last_station = 0;
  bool continued = false;  // interpolated towards the next curve
  bool generated = false;  // made by the p-y generator (else read from the data file)
  std::vector<double> y;
  std::vector<double> p;
};

// One working layer of the generated earth pressure (the input layers split
// at the excavation level and at the backfill water table), as the report's
// tables give it, in engine units.
struct PressureLayerResult {
  int soil_type = 0;           // 1 to 7
  double top = 0, bottom = 0;  // depths below the top of the wall
  double strength = 0;         // cohesion or undrained strength (rock: uniaxial strength)
  double friction_angle = 0;   // degrees
  double unit_weight = 0;      // total
  // Drained layers (sand, silt, rock) are in effective stress; the clays
  // in total stress.
  bool drained = true;
  double vertical_stress = 0;    // at the top, effective or total as `drained` says
  double ka = 0;                 // the active coefficient used
  double ka_computed = 0;        // Rankine's (level or sloping backfill)
  double kp = 0;                 // Rankine's passive coefficient (reported only)
  bool own_coefficient = false;  // the layer's optional coefficient replaced Ka
  double modification = 1;       // modification factor for active pressure
  bool above_excavation = false;
  // Resultants per unit width of wall, for the layers above the excavation
  // level: overburden and surcharges (uniform), own weight (triangular),
  // cohesion (negative), the compressive part of a layer in tension, and
  // the backfill water (uniform and triangular parts, pushing positive),
  // each with the depth where it acts.
  double overburden_force = 0, overburden_depth = 0;
  double weight_force = 0, weight_depth = 0;
  double cohesion_force = 0;
  double tension_zone_force = 0, tension_zone_depth = 0;
  bool water = false;
  double water_uniform_force = 0, water_triangle_force = 0;
};

// The generated earth pressure as the report computes it.
struct GeneratedPressureResult {
  std::vector<PressureLayerResult> layers;
  double net_active_force = 0;  // above the excavation level, per unit width
  double water_unit_weight = 0;
  bool water_applied = false;    // the backfill water is part of the pressure
  double excavation_stress = 0;  // vertical stress at the excavation level
};

// What made one face of a generated p-y curve (engine units).
struct CurveFaceResult {
  // The rule in a few words: "sand, Reese, Cox and Koop (1974)", or a
  // continuous wall's springs.
  std::string criterion;
  int soil_type = 0;
  double depth = 0;            // below the face's ground: x in front, H + x behind
  double unit_weight = 0;      // mean effective unit weight the pile criterion used; 0 if none
  double vertical_stress = 0;  // the stress a continuous wall's springs used; 0 if none
  double ultimate = 0;         // pu per length of wall, before the p-multiplier and the offset
  double p_multiplier = 1;
  double share = 0;  // in the transition, the share of the continuous wall's spring
};

struct GeneratedCurveResult {
  int station = 0;
  double depth = 0;  // below the top of the wall
  CurveFaceResult excavation, backfill;
};

struct ProblemResult {
  int number = 0;       // 1-based
  std::string heading;  // the problem heading of the report, without leading blanks
  std::string title;    // this problem's own title (first 70 columns, trimmed)
  int unit_system = 1;  // 1 English (in, lb), 2 SI (m, kN), 3 symbolic
  int increments = 0;
  double increment_length = 0;

  // Iteration: the last pass and the condition flags of that pass.
  int passes = 0;
  bool off_curve = false;       // "***** DEFLECTION OFF Q - W CURVES *****"
  int stations_over_limit = 0;  // "MAX ALLOWABLE DEFLECTION EXCEEDED" count
  int stations_not_closed = 0;  // "SOLUTION NOT CLOSED" when > 0
  bool closed() const { return stations_over_limit == 0 && stations_not_closed == 0; }
  bool deflection_exceeded() const { return stations_over_limit > 0; }

  // Per station 0..N, in engine units.
  std::vector<double> depth, deflection, slope, moment, shear, reaction, ei;

  std::vector<TiebackResult> tiebacks;
  // The warnings the report gives with this problem's input (earth pressure,
  // p-y curves), one text each: the report's lines joined by a blank.
  std::vector<std::string> warnings;
  int earth_pressure_code = 0;  // KEP: 0 none, 1 user, 2 or 3 generated
  std::vector<PressureResult> earth_pressure;
  std::vector<CurveResult> py_curves;
  // The rule that made the generated p-y curves, in a few words (a
  // continuous wall's, the pile criteria of a row of elements, or the
  // transition between them); empty when no curves were generated.
  std::string py_curve_rule;
  // The generated earth pressure's layers, coefficients and resultants
  // (earth-pressure codes 2 and 3).
  std::optional<GeneratedPressureResult> generated_pressure;
  // What made each generated p-y curve, in the order of the generated curves
  // of py_curves.
  std::vector<GeneratedCurveResult> generated_curves;
};

// One value of the plot-data file at full precision, in the order the file
// holds them; counts, unit systems and station numbers are whole values
// with `integer` set (the file writes them without a decimal point).
struct PlotValue {
  double value = 0;
  bool integer = false;
};

struct Analysis {
  AnalysisStatus status = AnalysisStatus::Failed;
  std::vector<ProblemResult> problems;  // the problems solved, in file order
  std::optional<InputError> error;      // InputError and SoilStop
  std::string failure;                  // Failed: what went wrong
  bool ended = false;                   // "END OF ANALYSIS" written

  // With AnalysisOptions::keep_texts.
  std::string report;
  std::string plot;
  std::string monitor;
  // The plot-data file's values, which the file rounds to its columns.
  std::vector<PlotValue> plot_values;
  // With keep_texts, the scratch texts of the last problem that wrote them
  // ("bmwall.001" and "soildata"); empty when none did.
  std::optional<std::string> pressure_scratch;
  std::optional<std::string> curve_scratch;

  bool ok() const { return status == AnalysisStatus::Completed; }
};

// Analyses a data file's text. Never throws.
Analysis analyse(std::string_view data_text, const AnalysisOptions& options = {}) noexcept;
// The same, reading the data file from a stream.
Analysis analyse(std::istream& data, const AnalysisOptions& options = {}) noexcept;

}  // namespace korvex::engine
