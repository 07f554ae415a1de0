// Moves the wall's tip in the project a data file holds: read with the
// project's data file reader, changed in its tables, written back with its
// writer (a staged file stage by stage).
#include "korvex/design/embedment_variant.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "korvex/files/data_file_reader.h"
#include "korvex/files/data_file_writer.h"
#include "korvex/files/staged_file.h"
#include "korvex/project/built_in_definitions.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace korvex::design {
namespace {

using project::ProjectTables;
using project::TGridTable;
using project::TProgramData;

struct Notes {
  std::vector<std::string> list;
  std::set<std::string> seen;
  void Add(std::string note) {
    if (seen.insert(note).second) list.push_back(std::move(note));
  }
};

std::string Nodes(int from, int to) {
  return from == to ? "node " + std::to_string(from)
                    : "nodes " + std::to_string(from) + " to " + std::to_string(to);
}

int Integer(const TGridTable& table, int column, int row) {
  return table.Cell(column, row).GetInteger();
}

// The project of a data file's text in tables of its own: the first
// problem (with the long-term one) read, and for a staged file the text of
// every stage, each read in turn by ReadStage.
class ReadProject {
 public:
  explicit ReadProject(std::string_view text) : tables_(Prototype().Blank()), project_(*tables_) {
    const std::string whole(text);
    if (auto error = project::ReadWholeFileText(project_, whole, project::FileVersion::k2015))
      throw DesignError(*error);
    if (project_.StageCount < 2) return;
    std::istringstream in(whole);
    stages_ = project::SplitStages(in);
    if (static_cast<int>(stages_.size()) < project_.StageCount)
      throw DesignError("The data file holds " + std::to_string(stages_.size()) + " of its " +
                        std::to_string(project_.StageCount) + " stages.");
    stages_.resize(static_cast<std::size_t>(project_.StageCount));
  }

  TProgramData& Project() { return project_; }
  int Problems() const {
    return project_.StageCount > 1 ? project_.StageCount : project_.LongTermAnalysis ? 2 : 1;
  }
  bool Staged() const { return project_.StageCount > 1; }
  const std::vector<std::string>& Stages() const { return stages_; }

  // Stage k (1 first) into the tables, over the stage before it.
  void ReadStage(int k) {
    int first_line = 1;
    for (int i = 1; i < k; ++i) first_line += LineCount(stages_[static_cast<std::size_t>(i - 1)]);
    project_.CurrentStage = k;
    if (auto error = project::ReadStageFileText(project_, stages_[static_cast<std::size_t>(k - 1)],
                                                first_line))
      throw DesignError(*error);
  }

 private:
  // One set made from the built-in definitions; every read gets a blank
  // copy of it.
  static const ProjectTables& Prototype() {
    static const ProjectTables tables(project::BuiltInTableDefinitions());
    return tables;
  }
  // SplitStages ends every line of a stage with "\n".
  static int LineCount(const std::string& stage) {
    return static_cast<int>(std::count(stage.begin(), stage.end(), '\n'));
  }

  std::unique_ptr<ProjectTables> tables_;
  TProgramData project_;
  std::vector<std::string> stages_;
};

// Drops the rows of `table` for which `below(row)` holds, last first.
template <class F>
void DropRows(TGridTable& table, F below) {
  std::vector<int> dropped;
  for (int r = 0; r < table.RowCount(); ++r)
    if (below(r)) dropped.push_back(r);
  for (auto r = dropped.rbegin(); r != dropped.rend(); ++r) table.DeleteGroup(*r);
}

// Node ranges (from, to in columns 1 and 2): concentrated loads and springs.
void EndRangesAtTip(TGridTable& table, const char* what, int n, Notes& notes) {
  DropRows(table, [&](int r) {
    const int from = Integer(table, 1, r);
    const int to = Integer(table, 2, r);
    if (from <= n) return false;
    notes.Add(std::string("The ") + what + " at " + Nodes(from, to) +
              " lies below the tip: dropped.");
    return true;
  });
  for (int r = 0; r < table.RowCount(); ++r)
    if (Integer(table, 2, r) > n) table.Cell(2, r).SetInteger(n);
}

// Earth pressure given by the user ends at the tip, the load there
// interpolated between the last point kept and the first dropped. Worked
// in the file's units (inches and lb/in in English files; feet and lb/ft
// in the table).
void EndEarthPressureAtTip(TGridTable& dist, bool english, double tip, Notes& notes) {
  const long double depth_factor = english ? 12 : 1;
  const long double load_factor = english ? 1.0L / 12 : 1;
  std::optional<std::pair<double, double>> above, below;
  for (int r = 0; r < dist.RowCount(); ++r) {
    const double depth = static_cast<double>(dist.Cell(0, r).GetReal() * depth_factor);
    const double load = static_cast<double>(dist.Cell(1, r).GetReal() * load_factor);
    if (depth > tip * (1 + 1e-12)) {
      if (!below) below = {depth, load};
    } else {
      above = {depth, load};
    }
  }
  if (!below) return;
  DropRows(dist, [&](int r) {
    return static_cast<double>(dist.Cell(0, r).GetReal() * depth_factor) > tip * (1 + 1e-12);
  });
  notes.Add("The earth pressure given below the tip is dropped; it ends at the tip.");
  if (above && above->first < tip && below->first > above->first) {
    const double t = (tip - above->first) / (below->first - above->first);
    const double load = above->second + t * (below->second - above->second);
    const int row = dist.RowCount();
    dist.SetRowCount(row + 1);
    dist.Cell(0, row).SetReal(tip / depth_factor);
    dist.Cell(1, row).SetReal(load / load_factor);
  }
}

// One problem's wall made `n` increments long, and what hangs on it moved
// or dropped as the header tells.
void MoveTip(TProgramData& p, int n, Notes& notes) {
  const int old_n = p.NodeCount;
  if (n == old_n) return;
  p.NodeCount = n;
  const ProjectTables& t = p.Tables();
  const double h = p.IncrementLength;
  const bool english = p.UnitSystem() == 1;

  if (p.ApplyRestraints) {
    TGridTable& restraints = t.Restraints();
    DropRows(restraints, [&](int r) {
      const int node = Integer(restraints, 1, r);
      if (node == old_n) {
        restraints.Cell(1, r).SetInteger(n);
        notes.Add("The restraint at the tip (node " + std::to_string(old_n) + ") moves with it.");
        return false;
      }
      if (node <= n) return false;
      notes.Add("The restraint at node " + std::to_string(node) + " lies below the tip: dropped.");
      return true;
    });
  }

  // Wall stiffness: the row reaching the tip follows it; the writer makes
  // the last row constant.
  TGridTable& stiffness = t.WallStiffness();
  DropRows(stiffness, [&](int r) { return Integer(stiffness, 0, r) > n; });
  if (stiffness.RowCount() == 0)
    throw DesignError("The wall stiffness does not reach node " + std::to_string(n) + ".");
  for (int r = 0; r < stiffness.RowCount(); ++r) {
    const int to = Integer(stiffness, 1, r);
    if (to >= old_n || to > n) stiffness.Cell(1, r).SetInteger(n);
  }

  if (p.ApplyConcentratedLoads)
    EndRangesAtTip(t.ConcentratedLoads(), "concentrated load", n, notes);
  if (p.ApplyLateralSprings) EndRangesAtTip(t.Springs(), "spring", n, notes);

  // Tiebacks: depth from the top in feet (English) or metres.
  if (p.ApplyTiebacks) {
    TGridTable& tiebacks = t.Tiebacks();
    DropRows(tiebacks, [&](int r) {
      const auto depth = tiebacks.Cell(0, r);
      const double engine_depth =
          static_cast<double>(english ? 12 * depth.GetReal() : depth.GetReal());
      const long station = h > 0 ? std::lround(engine_depth / h) : 0;
      if (station <= n) return false;
      notes.Add("Tieback " + std::to_string(r + 1) + " (depth " + depth.GetText() +
                ") lies below the tip: dropped.");
      return true;
    });
  }

  if (p.UserEarthPressure) {
    const double tip = n * h;
    EndEarthPressureAtTip(t.DistributedLoads(), english, tip, notes);
    if (p.LongTermAnalysis)
      EndEarthPressureAtTip(t.LongTermDistributedLoads(), english, tip, notes);
  }

  if (p.ApplyExternalPYCurves) {
    TGridTable& sets = t.ExternalPYCurves();
    DropRows(sets, [&](int r) {
      const int node = Integer(sets, 0, r);
      if (node <= n) return false;
      notes.Add("The p-y curve at node " + std::to_string(node) + " lies below the tip: dropped.");
      return true;
    });
  }

  if (p.ApplyMEICurves) {
    TGridTable& mei = t.MEICurves();
    DropRows(mei, [&](int r) {
      const int from = Integer(mei, 0, r);
      if (from <= n) return false;
      notes.Add("The moment-EI curve of " + Nodes(from, Integer(mei, 1, r)) +
                " lies below the tip: dropped.");
      return true;
    });
    for (int r = 0; r < mei.RowCount(); ++r)
      if (Integer(mei, 1, r) > n) mei.Cell(1, r).SetInteger(n);
  }
}

}  // namespace

WallGeometry wall_geometry(std::string_view data_text) {
  ReadProject read(data_text);
  if (read.Staged()) read.ReadStage(read.Project().StageCount);
  const TProgramData& p = read.Project();
  WallGeometry wall;
  wall.unit_system = p.UnitSystem();
  wall.node_count = p.NodeCount;
  wall.increment_length = p.IncrementLength;
  wall.free_height = p.FreeHeight;
  wall.problems = read.Problems();
  return wall;
}

Variant with_node_count(std::string_view data_text, int node_count) {
  if (node_count < 1) throw DesignError("A wall needs at least one increment.");
  ReadProject read(data_text);
  TProgramData& p = read.Project();
  Notes notes;
  std::ostringstream out;
  if (!read.Staged()) {
    if (p.NodeCount == node_count) return {node_count, std::string(data_text), {}};
    MoveTip(p, node_count, notes);
    project::WriteWholeFile(out, p);
    return {node_count, out.str(), std::move(notes.list)};
  }
  std::vector<std::string> stages;
  bool changed = false;
  for (int k = 1; k <= p.StageCount; ++k) {
    read.ReadStage(k);
    changed = changed || p.NodeCount != node_count;
    MoveTip(p, node_count, notes);
    std::ostringstream stage;
    project::WriteStageFile(stage, p);
    stages.push_back(stage.str());
  }
  if (!changed) return {node_count, std::string(data_text), {}};
  project::JoinStageTexts(out, stages, p.Title);
  return {node_count, out.str(), std::move(notes.list)};
}

}  // namespace korvex::design
