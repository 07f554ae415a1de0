// Moves the wall's tip in a data file's text, record by record (the layout
// the project's writer produces; every count is read from the text itself).
#include "korvex/design/embedment_variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

namespace korvex::design {
namespace {

// One line of the text and the places of its values.
struct Line {
  std::string text;
  bool keep = true;
  struct Token {
    std::size_t begin, size;
  };
  std::vector<Token> tokens;

  explicit Line(std::string t) : text(std::move(t)) { Split(); }
  void Split() {
    tokens.clear();
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && IsBlank(text[i])) ++i;
      const std::size_t b = i;
      while (i < text.size() && !IsBlank(text[i])) ++i;
      if (i > b) tokens.push_back({b, i - b});
    }
  }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  std::string_view Value(std::size_t k) const {
    return std::string_view(text).substr(tokens[k].begin, tokens[k].size);
  }
  // Replaces value k, keeping the separators.
  void Set(std::size_t k, const std::string& value) {
    if (Value(k) == value) return;
    text.replace(tokens[k].begin, tokens[k].size, value);
    Split();
  }
};

std::string Number(double v) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

class Reader {
 public:
  explicit Reader(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      lines_.emplace_back(std::string(text.substr(start, end - start)));
      start = end + 1;
    }
    ends_with_newline_ = !text.empty() && text.back() == '\n';
  }

  bool AtEnd() const { return next_ >= lines_.size(); }
  Line& At(std::size_t i) { return lines_[i]; }
  Line& Take(const char* record, std::size_t values) {
    if (AtEnd())
      throw DesignError("The data file ends before " + std::string(record) + " (line " +
                        std::to_string(next_ + 1) + ").");
    Line& line = lines_[next_++];
    if (line.tokens.size() < values)
      throw DesignError("Line " + std::to_string(next_) + " of the data file holds " +
                        std::to_string(line.tokens.size()) + " values where " + record + " needs " +
                        std::to_string(values) + ".");
    return line;
  }
  int Integer(const Line& line, std::size_t k, const char* record) const {
    const std::string_view v = line.Value(k);
    int n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < 0)
      throw DesignError("Line " + LineOf(line) + " of the data file: " + record +
                        " needs a whole number, not \"" + std::string(v) + "\".");
    return n;
  }
  double Real(const Line& line, std::size_t k, const char* record) const {
    const std::string_view v = line.Value(k);
    double x = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(x))
      throw DesignError("Line " + LineOf(line) + " of the data file: " + record +
                        " needs a number, not \"" + std::string(v) + "\".");
    return x;
  }
  std::string Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!lines_[i].keep) continue;
      out += lines_[i].text;
      if (i + 1 < lines_.size() || ends_with_newline_) out += '\n';
    }
    return out;
  }

 private:
  std::string LineOf(const Line& line) const { return std::to_string(&line - lines_.data() + 1); }
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  bool ends_with_newline_ = false;
};

// Record 2's places.
enum Control { kUnits, kNBC, kNSECT, kNPYMOD, kKEP, kKPY, kNPYSET, kStages, kNMEI, kNTIE };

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

struct Problem {
  WallGeometry wall;
  bool last = false;
};

// Reads (and, with `node_count` > 0, changes) one problem; false at the
// end of the text.
bool OneProblem(Reader& r, int node_count, Notes& notes, WallGeometry& wall) {
  if (r.AtEnd()) return false;
  r.Take("the title", 0);
  Line& control = r.Take("record 2 (control)", 10);
  int c[10];
  for (int k = 0; k < 10; ++k) c[k] = r.Integer(control, static_cast<std::size_t>(k), "record 2");
  Line& geometry = r.Take("record 3 (wall)", 5);
  const int old_n = r.Integer(geometry, 0, "the number of increments");
  wall.unit_system = c[kUnits];
  wall.node_count = old_n;
  wall.increment_length = r.Real(geometry, 1, "the increment length");
  wall.free_height = r.Real(geometry, 4, "the free height");
  const bool change = node_count > 0 && node_count != old_n;
  const int n = change ? node_count : old_n;
  const double h = wall.increment_length;
  if (change) geometry.Set(0, std::to_string(n));

  // Restraints.
  int kept = 0;
  for (int i = 0; i < c[kNBC]; ++i) {
    Line& row = r.Take("a restraint", 2);
    int node = r.Integer(row, 1, "a restraint's node");
    if (change && node == old_n) {
      row.Set(1, std::to_string(n));
      notes.Add("The restraint at the tip (node " + std::to_string(old_n) + ") moves with it.");
    } else if (change && node > n) {
      row.keep = false;
      notes.Add("The restraint at node " + std::to_string(node) + " lies below the tip: dropped.");
      continue;
    }
    ++kept;
  }
  if (kept != c[kNBC]) control.Set(kNBC, std::to_string(kept));

  // Wall stiffness: the row reaching the tip follows it.
  std::vector<Line*> stiffness;
  for (int i = 0; i < c[kNSECT]; ++i) {
    Line& row = r.Take("a wall-stiffness row", 4);
    const int from = r.Integer(row, 0, "a wall-stiffness row");
    const int to = r.Integer(row, 1, "a wall-stiffness row");
    if (!change) continue;
    if (from > n) {
      row.keep = false;
      continue;
    }
    if (to >= old_n || to > n) row.Set(1, std::to_string(n));
    stiffness.push_back(&row);
  }
  if (change && stiffness.empty())
    throw DesignError("The wall stiffness does not reach node " + std::to_string(n) + ".");
  if (change && static_cast<int>(stiffness.size()) != c[kNSECT]) {
    control.Set(kNSECT, std::to_string(stiffness.size()));
    stiffness.back()->Set(2, "1");
  }

  // Concentrated loads (mode, from, to) and springs (from, to, mode).
  auto ranges = [&](const char* what, std::size_t from_at, std::size_t values) {
    Line& count_line = r.Take(what, 1);
    const int count = r.Integer(count_line, 0, what);
    int left = 0;
    for (int i = 0; i < count; ++i) {
      Line& row = r.Take(what, values);
      const int from = r.Integer(row, from_at, what);
      const int to = r.Integer(row, from_at + 1, what);
      if (change && from > n) {
        row.keep = false;
        notes.Add(std::string("The ") + what + " at " + Nodes(from, to) +
                  " lies below the tip: dropped.");
        continue;
      }
      if (change && to > n) row.Set(from_at + 1, std::to_string(n));
      ++left;
    }
    if (left != count) count_line.Set(0, std::to_string(left));
  };
  ranges("concentrated load", 1, 3);
  ranges("spring", 0, 3);

  // Tiebacks: depth from the top in feet (English) or metres.
  kept = 0;
  for (int i = 0; i < c[kNTIE]; ++i) {
    Line& row = r.Take("a tieback", 6);
    const double depth = r.Real(row, 0, "a tieback's depth");
    const double engine_depth = c[kUnits] == 1 ? 12.0 * depth : depth;
    const long station = h > 0 ? std::lround(engine_depth / h) : 0;
    if (change && station > n) {
      row.keep = false;
      notes.Add("Tieback " + std::to_string(i + 1) + " (depth " + std::string(row.Value(0)) +
                ") lies below the tip: dropped.");
      continue;
    }
    ++kept;
  }
  if (kept != c[kNTIE]) control.Set(kNTIE, std::to_string(kept));

  for (int i = 0; i < c[kNPYMOD]; ++i) r.Take("a p-y modification factor", 3);

  // Earth pressure given by the user ends at the tip.
  if (c[kKEP] == 1) {
    Line& count_line = r.Take("the count of earth-pressure points", 1);
    const int count = r.Integer(count_line, 0, "the count of earth-pressure points");
    const double tip = n * h;
    int left = 0;
    std::optional<std::pair<double, double>> above, below;
    Line* last_kept = nullptr;
    for (int i = 0; i < count; ++i) {
      Line& row = r.Take("an earth-pressure point", 2);
      const double depth = r.Real(row, 0, "an earth-pressure depth");
      const double load = r.Real(row, 1, "an earth-pressure load");
      if (change && depth > tip * (1 + 1e-12)) {
        row.keep = false;
        if (!below) below = {depth, load};
        continue;
      }
      above = {depth, load};
      last_kept = &row;
      ++left;
    }
    if (below) {
      notes.Add("The earth pressure given below the tip is dropped; it ends at the tip.");
      if (above && above->first < tip && below->first > above->first) {
        const double t = (tip - above->first) / (below->first - above->first);
        const double load = above->second + t * (below->second - above->second);
        // One more line after the last point kept, with its line end.
        std::string& text = last_kept->text;
        const bool cr = !text.empty() && text.back() == '\r';
        text += "\n" + Number(tip) + "\t" + Number(load) + (cr ? "\r" : "");
        ++left;
      }
    }
    if (left != count) count_line.Set(0, std::to_string(left));
  }

  // Soil records: kept as they are.
  if (c[kKEP] > 1 || c[kKPY] == 2) {
    r.Take("record 11 (soil and water)", 1);
    r.Take("record 12 (surcharge)", 1);
    Line& sur = r.Take("the count of surcharges", 1);
    const int nsur = r.Integer(sur, 0, "the count of surcharges");
    for (int i = 0; i < nsur; ++i) r.Take("a surcharge", 1);
    Line& lay = r.Take("the count of soil layers", 1);
    const int nlay = r.Integer(lay, 0, "the count of soil layers");
    for (int i = 0; i < 3 * nlay; ++i) r.Take("a soil layer", 1);
  }

  // External p-y curves.
  kept = 0;
  for (int i = 0; i < c[kNPYSET]; ++i) {
    Line& set = r.Take("a p-y curve", 2);
    const int node = r.Integer(set, 0, "a p-y curve's node");
    const int points = r.Integer(set, 1, "a p-y curve's point count");
    const bool drop = change && node > n;
    if (drop) {
      set.keep = false;
      notes.Add("The p-y curve at node " + std::to_string(node) + " lies below the tip: dropped.");
    }
    for (int k = 0; k < points; ++k) r.Take("a p-y point", 2).keep = !drop;
    if (!drop) ++kept;
  }
  if (kept != c[kNPYSET]) control.Set(kNPYSET, std::to_string(kept));

  // Moment-EI curves.
  kept = 0;
  for (int i = 0; i < c[kNMEI]; ++i) {
    Line& curve = r.Take("a moment-EI curve", 3);
    const int from = r.Integer(curve, 0, "a moment-EI curve");
    const int to = r.Integer(curve, 1, "a moment-EI curve");
    const int points = r.Integer(curve, 2, "a moment-EI curve");
    const bool drop = change && from > n;
    if (drop) {
      curve.keep = false;
      notes.Add("The moment-EI curve of " + Nodes(from, to) + " lies below the tip: dropped.");
    } else if (change && to > n) {
      curve.Set(1, std::to_string(n));
    }
    for (int k = 0; k < points; ++k) r.Take("a moment-EI point", 2).keep = !drop;
    if (!drop) ++kept;
  }
  if (kept != c[kNMEI]) control.Set(kNMEI, std::to_string(kept));

  Line& end = r.Take("record 17 (next case)", 1);
  const int next = r.Integer(end, 0, "the next-case code");
  ++wall.problems;
  // The terminator ends the file at 0 or at the stage count.
  return next != 0 && next != c[kStages];
}

void ReadAll(Reader& r, int node_count, Notes& notes, WallGeometry& wall) {
  while (OneProblem(r, node_count, notes, wall)) {
  }
}

}  // namespace

WallGeometry wall_geometry(std::string_view data_text) {
  Reader r(data_text);
  Notes notes;
  WallGeometry wall;
  ReadAll(r, 0, notes, wall);
  return wall;
}

Variant with_node_count(std::string_view data_text, int node_count) {
  if (node_count < 1) throw DesignError("A wall needs at least one increment.");
  Reader r(data_text);
  Notes notes;
  WallGeometry wall;
  ReadAll(r, node_count, notes, wall);
  return {node_count, r.Text(), std::move(notes.list)};
}

}  // namespace korvex::design
