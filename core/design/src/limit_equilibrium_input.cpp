// The problems of a data file as limit equilibrium needs them, read record
// by record with the engine's own list-directed reader.
#include <cmath>
#include <sstream>

#include "korvex/engine/list_reader.h"
#include "limit_equilibrium_model.h"

namespace korvex::design::le {
namespace {

using engine::ListReader;

// Reads one count and rejects a negative value or one above 100000 with a DesignError naming the
// record, so the assign calls that size vectors from it never get a negative or huge size.
int Count(ListReader& r, const char* record) {
  int n = 0;
  r.read(record, n);
  if (n < 0 || n > 100000)
    throw DesignError(std::string("A count of ") + record + " is negative or too large.");
  return n;
}

// Reads the six values of one end of a soil layer; each layer of record 14 calls it twice, top
// first and then bottom, matching the order of the file.
void Parameters(ListReader& r, soil::SoilParameters& p) {
  r.read("record 14 (soil layers)", p.unit_weight, p.cohesion, p.friction_angle, p.e50, p.k,
         p.sixth);
}

// Records 11 to 14 are read strictly in file order, because the reader only moves forward and each
// read takes the next values.
void SoilRecords(ListReader& r, soil::StageInput& s) {
  r.read("record 11 (wall configuration)", s.free_height, s.active_width, s.py_width,
         s.water_depth_backfill, s.water_depth_excavation, s.active_pressure_factor,
         s.pressure_switch, s.backfill_slope);
  r.read("record 12 (surcharge at top)", s.surcharge_at_top, s.legacy[0], s.legacy[1], s.legacy[2],
         s.legacy[3], s.legacy[4]);
  s.surcharges.assign(static_cast<std::size_t>(Count(r, "record 13 (surcharges)")), {});
  for (soil::Surcharge& x : s.surcharges) {
    r.read("record 13 (surcharges)", x.type, x.magnitude, x.distance, x.width);
    if (s.unit_system == 2) {  // millimetres in the file
      x.distance /= 1000.0;
      x.width /= 1000.0;
    }
  }
  s.layers.assign(static_cast<std::size_t>(Count(r, "record 14 (soil layers)")), {});
  // A layer's thickness is its bottom depth minus the previous layer's bottom, starting from 0;
  // for example, bottoms of 3 and 8 give thicknesses of 3 and 5.
  double previous = 0.0;
  for (soil::SoilLayer& layer : s.layers) {
    r.read("record 14 (soil layers)", layer.type, layer.bottom_depth);
    layer.thickness = layer.bottom_depth - previous;
    previous = layer.bottom_depth;
    Parameters(r, layer.top);
    Parameters(r, layer.bottom);
  }
}

// Adds a row's value over nodes a..b as the engine spreads a table row: one
// node takes it whole; over a range the value runs from s to e and each end
// node keeps half of its share (a node shared by two rows gets their mean).
void Spread(std::vector<double>& at, int a, int b, double s, double e) {
  if (a == b) {
    at[static_cast<std::size_t>(a)] += s;
    return;
  }
  // Worked case: nodes 2 to 4 with s = 6 and e = 2 first receive 6, 4 and 2, then lose 3 at node 2
  // and 1 at node 4, leaving 3, 4 and 1.
  for (int j = a; j <= b; ++j) at[static_cast<std::size_t>(j)] += s + (e - s) * (j - a) / (b - a);
  at[static_cast<std::size_t>(a)] -= 0.5 * s;
  at[static_cast<std::size_t>(b)] -= 0.5 * e;
}

// Lateral loads and couples per node (record 6). A row of mode 2 runs to the
// end node of the next row.
void Loads(ListReader& r, Problem& p) {
  const int ncl = Count(r, "record 6 (concentrated loads)");
  // There are node_count + 3 slots, so every node from 0 to node_count + 2 that the bounds check
  // below accepts has a slot.
  const std::size_t nodes = static_cast<std::size_t>(p.node_count) + 3;
  std::vector<double> q(nodes), t(nodes);
  // A mode 2 row leaves a range open, and the next row closes it. The open range's start node and
  // its starting load and couple are held here between rows.
  bool open = false;
  int start = 0;
  double start_q = 0, start_t = 0;
  for (int i = 0; i < ncl; ++i) {
    int mode = 0, from = 0, to = 0;
    double load = 0, couple = 0, axial = 0;
    r.read("record 6 (concentrated loads)", mode, from, to, load, couple, axial);
    if (from < 0 || to < 0 || from > p.node_count + 2 || to > p.node_count + 2)
      throw DesignError("A concentrated load lies outside the wall (record 6, line " +
                        std::to_string(r.line()) + ").");
    // While a range is open, the spread starts at the node where the previous row began.
    const int a = open ? start : from;
    const bool spread = open || mode != 2;
    if (spread && to < a)
      throw DesignError("The concentrated loads are not in the order of their nodes (line " +
                        std::to_string(r.line()) + ").");
    if (open) {
      Spread(q, a, to, start_q, load);
      Spread(t, a, to, start_t, couple);
    } else if (mode != 2) {
      Spread(q, from, to, load, load);
      Spread(t, from, to, couple, couple);
    }
    if (mode == 2) {
      // A mode 2 row that closes an open range also opens the next range at its own end node. A
      // mode 2 row with no open range opens it at its from node.
      start = open ? to : from;
      start_q = load;
      start_t = couple;
    }
    open = mode == 2;
  }
  // The loads are divided by WA to make them per unit width; when WA is not positive, the divisor
  // is 1.
  const double wa = p.stage.active_width > 0 ? p.stage.active_width : 1.0;
  // Only nodes 0 to node_count become wall loads, at depth j times the increment. Nodes past the
  // tip and nodes with neither a load nor a couple are dropped.
  for (int j = 0; j <= p.node_count; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (q[k] == 0 && t[k] == 0) continue;
    p.loads.push_back({j * p.increment, q[k] / wa, t[k] / wa});
  }
}

std::string NodeText(int from, int to) {
  return from == to ? "node " + std::to_string(from)
                    : "nodes " + std::to_string(from) + " to " + std::to_string(to);
}

// Reads one problem; false at the end of the text.
bool OneProblem(ListReader& r, std::vector<Problem>& out) {
  // Many records are read only to move the reader past them and their values are discarded.
  // Problems are numbered from 1 in the order they are read.
  if (r.at_end()) return false;
  Problem p;
  p.number = static_cast<int>(out.size()) + 1;
  std::string title = r.read_line("record 1 (title)");
  while (!title.empty() && (title.back() == '\r' || title.back() == ' ')) title.pop_back();
  p.title = title.substr(title.find_first_not_of(' ') == std::string::npos
                             ? title.size()
                             : title.find_first_not_of(' '));
  int units = 0, nbc = 0, nsect = 0, npymod = 0, kep = 0, kpy = 0, npyset = 0, stages = 0, nmei = 0,
      ntie = 0;
  r.read("record 2 (control)", units, nbc, nsect, npymod, kep, kpy, npyset, stages, nmei, ntie);
  p.unit_system = units;
  double max_deflection = 0, tolerance = 0, wa3 = 0;
  r.read("record 3 (wall)", p.node_count, p.increment, max_deflection, tolerance, p.free_height,
         wa3);
  p.stage.unit_system = units;
  p.stage.earth_pressure_code = kep;
  p.stage.py_curve_code = kpy;
  p.stage.node_count = p.node_count;
  p.stage.increment_length = p.increment;
  p.stage.wall_length = p.tip();
  p.stage.active_width = wa3;

  for (int i = 0; i < nbc; ++i) {
    int kase = 0, node = 0;
    double deflection = 0, slope = 0;
    r.read("record 4 (restraints)", kase, node, deflection, slope);
    // A slope restraint (case 2) goes to other_supports, which makes Solve refuse the problem.
    // Every other restraint becomes a support at its node's depth.
    if (kase == 2)
      p.other_supports.push_back("a slope restraint at node " + std::to_string(node));
    else
      p.supports.push_back({Support::Restraint, node * p.increment, 0, 0, i + 1});
  }
  for (int i = 0; i < nsect; ++i) {
    int from = 0, to = 0, mode = 0;
    double ei = 0;
    r.read("record 5 (wall stiffness)", from, to, mode, ei);
  }
  // The loads need WA, which record 3 gives (record 11 repeats it).
  Loads(r, p);
  const int nspr = Count(r, "record 7 (springs)");
  for (int i = 0; i < nspr; ++i) {
    int from = 0, to = 0, mode = 0;
    double lateral = 0, rotational = 0;
    r.read("record 7 (springs)", from, to, mode, lateral, rotational);
    // A spring with both stiffnesses zero is ignored. A rotational-only spring, or one spread over
    // several nodes, goes to other_supports.
    if (lateral == 0 && rotational == 0) continue;
    if (from != to || lateral == 0)
      p.other_supports.push_back((lateral == 0 ? "a rotational spring at " : "a spring over ") +
                                 NodeText(from, to));
    else
      p.supports.push_back({Support::Spring, from * p.increment, 0, 0, i + 1});
  }
  const double display_length = units == 1 ? 12.0 : 1.0;  // tieback depths and spacings
  for (int i = 0; i < ntie; ++i) {
    double depth = 0, area = 0, modulus = 0, length = 0, angle = 0, spacing = 0, prestress = 0;
    r.read("record 8 (tiebacks)", depth, area, modulus, length, angle, spacing, prestress);
    // In unit system 1, depth and spacing are multiplied by 12, so a depth of 10 is stored as 120
    // engine length.
    p.supports.push_back(
        {Support::Tieback, depth * display_length, spacing * display_length, angle, i + 1});
  }
  for (int i = 0; i < npymod; ++i) {
    double depth = 0, pf = 0, yf = 0;
    r.read("record 9 (p-y modification)", depth, pf, yf);
  }
  // Record 10 is present only when the earth pressure code is 1.
  if (kep == 1) {
    const int n = Count(r, "record 10 (earth pressure)");
    for (int i = 0; i < n; ++i) {
      double depth = 0, load = 0;
      r.read("record 10 (earth pressure)", depth, load);
    }
  }
  // Records 11 to 14 are present only when the earth pressure code is above 1 or the p-y code is
  // 2. Without them, Solve reports that the soil layers are missing.
  p.soil = kep > 1 || kpy == 2;
  if (p.soil) SoilRecords(r, p.stage);
  for (int i = 0; i < npyset; ++i) {
    int node = 0, points = 0;
    double pm = 0, ym = 0;
    r.read("record 15 (p-y curves)", node, points, pm, ym);
    if (points < 0) throw DesignError("A p-y curve has a negative number of points.");
    for (int k = 0; k < points; ++k) {
      double y = 0, v = 0;
      r.read("record 15 (p-y curves)", y, v);
    }
  }
  for (int i = 0; i < nmei; ++i) {
    int from = 0, to = 0, points = 0;
    r.read("record 16 (moment-EI curves)", from, to, points);
    if (points < 0) throw DesignError("A moment-EI curve has a negative number of points.");
    for (int k = 0; k < points; ++k) {
      double m = 0, ei = 0;
      r.read("record 16 (moment-EI curves)", m, ei);
    }
  }
  int next = 0;
  r.read("record 17 (next case)", next);
  out.push_back(std::move(p));
  // The reader moves on to another problem only when the value of record 17 is neither 0 nor equal
  // to the stage count of record 2.
  return next != 0 && next != stages;
}

}  // namespace

// Gives the support's kind and its 1-based table row, as used in Solve's messages.
std::string Support::Name() const {
  switch (kind) {
    case Tieback:
      return "tieback " + std::to_string(number);
    case Spring:
      return "spring " + std::to_string(number);
    default:
      return "restraint " + std::to_string(number);
  }
}

std::vector<Problem> read_problems(std::string_view text) {
  // The classic locale keeps the reading of numbers independent of the user's locale. The loop
  // ends when the text ends or record 17 stops it. A RunStop from the reader is reported again as
  // a DesignError, and an empty result also throws, so callers always get at least one problem.
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  ListReader r(in);
  std::vector<Problem> out;
  try {
    while (OneProblem(r, out)) {
    }
  } catch (const engine::RunStop& e) {
    throw DesignError(std::string("The data file cannot be read: ") + e.what());
  }
  if (out.empty()) throw DesignError("The data file holds no problem.");
  return out;
}

}  // namespace korvex::design::le
