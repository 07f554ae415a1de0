#pragma once
// The verification cases: each runs a problem through the engine (a whole
// analysis of a data file, or the soil kernel that owns the formula) and sets
// what it computed against a closed-form solution or a published criterion
// worked out here, independently of the engine's code. The same cases drive
// the verification test and the generated verification manual, so the
// numbers in the manual are the numbers the tests check.
#include <string>
#include <vector>

namespace korvex::verification {

// One quantity set against its reference.
struct Comparison {
  std::string quantity;  // what is compared, with its unit
  double reference = 0.0;
  double computed = 0.0;
  double tolerance = 0.0;  // largest |difference| allowed, per cent of |reference|
  // (computed - reference) / |reference| in per cent; the plain difference
  // in per cent when the reference is 0.
  double difference_percent() const;
  bool passed() const;
};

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
  std::string problem;    // Markdown: what is analysed, with its input
  std::string reference;  // Markdown: the closed form or the published criterion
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

// The chapters, one function each (verification_*.cpp).
Chapter beam_column_chapter();
Chapter earth_pressure_chapter();
Chapter py_criteria_chapter();
Chapter multipliers_chapter();
Chapter wall_statics_chapter();

}  // namespace korvex::verification
