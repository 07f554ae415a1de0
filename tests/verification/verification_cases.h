#pragma once
// The verification cases: each runs a problem through the engine (a whole
// analysis of a data file, or the soil kernel that owns the formula) and sets
// what it computed against a reference worked out here, without the engine's
// code: a closed form, a published table or worked example (independent
// references), the program's own formula retyped from its source
// (transcription checks), or another run of the program (self-consistency
// checks). Each case says which. The same cases drive the verification test
// and the generated verification manual, so the numbers in the manual are the
// numbers the tests check.
#include <limits>
#include <string>
#include <vector>

namespace korvex::verification {

// One quantity set against its reference, where the reference defines it
// (its own depth, deflection or station); the program's result is read there
// as the program itself reads it (interpolated between its points).
struct Comparison {
  std::string quantity;  // what is compared, with its unit
  double reference = 0.0;
  double computed = 0.0;
  double tolerance = 0.0;  // largest |difference - sampling| allowed, per cent of |reference|
  // The reference as the program samples it: evaluated at the program's own
  // points (grid depths, curve points, curve depths) and read between them as
  // the program reads its values, or rounded as its files round them. NaN
  // where the program's sampling plays no part.
  double sampled = std::numeric_limits<double>::quiet_NaN();
  // (computed - reference) / |reference| in per cent; the plain difference
  // in per cent when the reference is 0.
  double difference_percent() const;
  // (sampled - reference) / |reference| in per cent: the part of the
  // difference that the program's sampling explains; NaN without sampling.
  double sampling_percent() const;
  bool has_sampling() const;
  // The difference less the sampling's part lies within the tolerance.
  bool passed() const;
};

// What a case's reference is.
enum class Basis {
  kClosedForm,      // independent: a closed-form solution worked out by hand
  kPublishedTable,  // independent: values from a published table
  kWorkedExample,   // independent: a published worked example
  kTranscription,   // the program's own formula, retyped from its published source
  kSelfConsistency  // the program against another run of the program
};

// "independent reference: closed form", "transcription check", ...
std::string basis_text(Basis b);
// True for the three kinds of independent reference.
bool independent(Basis b);

// One line of a figure.
struct Series {
  std::string name;
  std::vector<double> x, y;
  bool markers = false;  // the computed values: markers on the line
};

struct Figure {
  std::string name;  // file stem under figures/
  std::string caption;
  std::string x_label, y_label;
  bool log_axes = false;    // both axes logarithmic (convergence plots)
  bool depth_down = false;  // y is a depth: drawn growing downwards
  bool y_from_zero = true;  // the y axis (linear) reaches down to 0
  std::vector<Series> series;
};

// A data file a case analyses, kept beside the manual so that a checker can
// run it again (korvex-run, or the desktop program).
struct DataFile {
  std::string name;  // file name under data/
  std::string text;
};

struct Case {
  std::string id;  // e.g. "B1"
  std::string title;
  Basis basis = Basis::kClosedForm;
  std::string basis_note;  // Markdown: why the case is of its kind; may be empty
  std::string problem;     // Markdown: what is analysed, with its input
  std::string reference;   // Markdown: the closed form or the published criterion
  std::vector<Comparison> rows;
  std::vector<Figure> figures;
  std::vector<DataFile> data_files;
  std::string remark;  // Markdown, after the table; may be empty
  bool passed() const;
};

struct Chapter {
  std::string title;
  std::string introduction;  // Markdown
  std::vector<Case> cases;
};

// Runs every case. Takes a few seconds at most.
std::vector<Chapter> run_verification_cases();

// Cases not yet written, one Markdown paragraph each, for the manual's list
// of planned cases.
std::vector<std::string> planned_cases();

// The chapters, one function each (verification_*.cpp).
Chapter beam_column_chapter();
Chapter earth_pressure_chapter();
Chapter tieback_chapter();
Chapter py_criteria_chapter();
Chapter multipliers_chapter();
Chapter wall_statics_chapter();
Chapter continuous_walls_chapter();
Chapter limit_equilibrium_chapter();

}  // namespace korvex::verification
