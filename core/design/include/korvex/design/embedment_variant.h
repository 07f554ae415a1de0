#pragma once
// The same project with the wall's tip moved: the data file's text read with
// the project's data file reader (each stage of a staged file in turn),
// every problem's node count changed in the project (the increment length
// kept) and written back with the data file writer. What hangs on the wall
// follows the new tip as an engineer would move it by hand:
// - the wall-stiffness row that reaches the tip ends at the new tip, rows
//   below a shortened tip are dropped and the last row is made constant;
// - restraints, concentrated loads, springs, moment-EI ranges that reach
//   past a shortened tip end at it; those that start below it, tiebacks and
//   external p-y curves below it are dropped, each with a note;
// - a restraint on the old tip stays on the tip;
// - earth pressure given by the user ends at the new tip (the value there
//   interpolated) when the tip moves up, in the long-term problem as well.
// The text with the project's own node count is the text given; any other
// count gives the writer's text (numbers in its 8-digit form, the codes it
// derives), which the engine reads as the same problem.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::design {

// Data the study cannot use; a data file that cannot be read gives the
// reader's message (its line and what was expected there).
class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The wall as the last problem of a data file has it, in engine units.
struct WallGeometry {
  int unit_system = 1;
  int node_count = 0;
  double increment_length = 0;
  double free_height = 0;  // the excavation level below the top of the wall
  int problems = 0;        // problems in the file (stages, long-term case)
  double length() const { return node_count * increment_length; }
  double embedment() const { return length() - free_height; }
};

WallGeometry wall_geometry(std::string_view data_text);

struct Variant {
  int node_count = 0;
  std::string text;
  std::vector<std::string> notes;  // what was dropped or moved, once each
};

// Raises DesignError when the text is not a data file of the 2015 layout.
Variant with_node_count(std::string_view data_text, int node_count);

}  // namespace korvex::design
