/*
 * Builds the 3-D scene of a wall problem from the project tables and turns it into vertex lists.
 * Builder computes the dimensions once and adds each kind of element only when both its display
 * option and the project's own switch are on; the bent wall replaces the straight one when a
 * profile of at least two points is given. Tessellator then expands boxes, quads, glyphs and
 * polylines into triangles sorted by opacity and into line pairs. The profile comes from the
 * analysis in memory or from the last block of the plot file, and InitialFactor, StepFactor and
 * DrawnShare set and report its exaggeration.
 */
#include "korvex/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <numbers>
#include <sstream>

#include "korvex/engine/analysis.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"

namespace korvex::drawings {
namespace {

using project::TProgramData;
using tables::TGridTable;

// The wall is drawn as 20 units of width W side by side, 10 on each side of Y = 0, spanning -10 W
// to 10 W.
constexpr int kWallUnitsPerSide = 10;
// Segments of a circle; Circle returns one point more, the last equal to the first, so that rings
// close.
constexpr int kCircleSegments = 40;

double Real(const TGridTable& t, int column, int row) {
  return static_cast<double>(t.Cell(column, row).GetReal());
}
int Integer(const TGridTable& t, int column, int row) {
  return t.Cell(column, row).GetInteger();
}

Rgba WithAlpha(Rgba c, float a) {
  c.a = a;
  return c;
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}
Vec3 Normalised(Vec3 a) {
  const double l = Length(a);
  // A zero vector gives +Z, so degenerate triangles still get a finite normal.
  return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}

// Two unit vectors at right angles to `dir` and to each other.
std::pair<Vec3, Vec3> Perpendiculars(Vec3 dir) {
  const Vec3 d = Normalised(dir);
  // The helper axis is far from dir (Z unless dir is nearly vertical), so the cross product never
  // vanishes.
  const Vec3 helper = std::abs(d.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  const Vec3 u = Normalised(Cross(d, helper));
  // The cross product of two perpendicular unit vectors is already of unit length.
  return {u, Cross(d, u)};
}

// Centre Y of wall unit k (0..19): -9.5 W ... 9.5 W.
double UnitCentre(int k, double w) {
  // Example: k = 0 gives -9.5 W and k = 19 gives 9.5 W.
  return w * (k - kWallUnitsPerSide + 0.5);
}

// Node ranges of a table of "mode, start node, end node" rows: in
// interpolate mode (2) a row runs to the next row's end node and the next
// row is skipped.
struct NodeRange {
  int row, first, last;
};
// Each range keeps the row it came from, so the elements it makes carry that row as their index.
// Example: rows (2, 3, 5) and (1, 4, 9) give one range for row 0 over nodes 3 to 9; a mode-2 last
// row has no partner and keeps its own end node. Start and end are put in order.
std::vector<NodeRange> NodeRanges(const TGridTable& t, int mode_col, int start_col, int end_col) {
  std::vector<NodeRange> out;
  for (int r = 0; r < t.RowCount(); ++r) {
    const int first = Integer(t, start_col, r);
    int last = Integer(t, end_col, r);
    const int row = r;
    if (Integer(t, mode_col, r) == 2 && r + 1 < t.RowCount()) {
      last = Integer(t, end_col, r + 1);
      ++r;
    }
    out.push_back({row, std::min(first, last), std::max(first, last)});
  }
  return out;
}

// Generated earth pressure or generated p-y curves: the cases whose data
// file carries the water depths (record 11).
bool UsesSoilData(const TProgramData& p) {
  if (p.GeneratePYCurves) return true;
  return !p.UserEarthPressure && p.EarthPressureFromFile &&
         (p.EarthPressureOption == 2 || p.EarthPressureOption == 3);
}

class Builder {
 public:
  // The dimensions and both unit factors are fixed at construction; p_ and o_ are references, so
  // the project and options must outlive the builder.
  Builder(const TProgramData& p, const SceneOptions& o, const DeflectionProfile* profile)
      : p_(p), o_(o), profile_(profile), dim_(ComputeDimensions(p)) {
    e2d_ = EngineToDisplay(p.UnitSystem());
    small_ = SmallToDisplay(p.UnitSystem());
  }

  // The order of the calls decides only the order of elements within the scene's lists.
  Scene Build() {
    if (o_.wall) Wall();
    if (o_.lateral_springs && p_.ApplyLateralSprings) Springs();
    if (o_.concentrated_loads && p_.ApplyConcentratedLoads) Loads();
    if (o_.boundary_conditions && p_.ApplyRestraints) Restraints();
    if (o_.tiebacks && p_.ApplyTiebacks) Tiebacks();
    if (o_.surcharge && p_.ApplyAdditionalSurcharge) Surcharges();
    if (o_.soil_layers && p_.GeneratePYCurves) SoilLayers();
    // The water depths belong to the soil data: without generated earth
    // pressure or p-y curves the engine never reads them.
    if (o_.water_level && UsesSoilData(p_)) WaterTables();
    // Build moves the scene out, so a builder yields one scene.
    return std::move(s_);
  }

 private:
  // NodeCount is checked too, since the bent wall is built of one brick per increment.
  bool Deformed() const {
    return o_.show_deformed && profile_ != nullptr && profile_->size() >= 2 && p_.NodeCount > 0;
  }

  void Wall() {
    const double w = dim_.unit_width, t = dim_.thickness, l = dim_.wall_length;
    const bool deformed = Deformed();
    for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
      const double yc = UnitCentre(k, w);
      // With a bent wall the straight box is kept only as an edge-only outline in dark grey, and
      // the cap is left out.
      if (!deformed || o_.show_undeformed) {
        Box b = AxisBox({-t / 2, yc - w / 2, -l}, {t / 2, yc + w / 2, 0}, kWallFace, kWallEdge,
                        deformed ? Part::kUndeformedOutline : Part::kWall, k);
        if (deformed) {
          b.faces = false;
          b.edge = kUndeformedEdge;
        }
        s_.boxes.push_back(b);
      }
      if (!deformed) {
        Quad cap;
        cap.v = {Vec3{-t / 2, yc - w / 2, 0}, Vec3{t / 2, yc - w / 2, 0},
                 Vec3{t / 2, yc + w / 2, 0}, Vec3{-t / 2, yc + w / 2, 0}};
        cap.face = kCapFace;
        cap.edge = kOrange;
        cap.part = Part::kWallCap;
        cap.index = k;
        s_.quads.push_back(cap);
      } else {
        DeformedUnit(yc - w / 2, yc + w / 2, k);
      }
    }
  }

  // One wall unit bent along the profile: a brick per increment whose
  // centre line joins the displaced nodes, thickness s at right angles to
  // it, mitred with its neighbours.
  void DeformedUnit(double y0, double y1, int unit) {
    // x holds the drawn X of nodes 0..n: the deflection at depth i × IncrementLength in engine
    // units, exaggerated by factor and converted to display units.
    const int n = p_.NodeCount;
    const double h = dim_.increment, half = dim_.thickness / 2;
    std::vector<double> x(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
      x[static_cast<std::size_t>(i)] =
          o_.factor * DeflectionAt(*profile_, i * p_.IncrementLength) * e2d_;
    // Normal (in the X-Z plane) of increment i (1..n), pointing to +X.
    auto normal = [&](int i) {
      // Increment i runs from node i-1 to node i in direction (dx, -h); (h, dx)/len is at right
      // angles to it and points to +X. A zero length falls back to +X.
      const double dx = x[static_cast<std::size_t>(i)] - x[static_cast<std::size_t>(i - 1)];
      const double len = std::hypot(dx, h);
      if (!(len > 0)) return std::pair{1.0, 0.0};
      return std::pair{h / len, dx / len};  // (nx, nz) for direction (dx, -h)
    };
    // Offset of node i from the centre line to the +X face.
    auto offset = [&](int i) {
      // Node i averages the normals of the increments above and below it; the clamps make node 0
      // use increment 1 alone and node n increment n alone.
      const auto a = normal(std::max(i, 1));
      const auto b = normal(std::min(std::max(i + 1, 1), n));
      double mx = a.first + b.first, mz = a.second + b.second;
      const double ml = std::hypot(mx, mz);
      // Opposite normals sum to nothing; the node then takes the upper normal.
      if (!(ml > 0)) return std::pair{half * a.first, half * a.second};
      mx /= ml;
      mz /= ml;
      // Mitre, limited where the centre line folds back sharply.
      const double scale = half / std::max(mx * a.first + mz * a.second, 0.25);
      return std::pair{mx * scale, mz * scale};
    };
    for (int i = 1; i <= n; ++i) {
      const auto top = offset(i - 1), bottom = offset(i);
      const double zt = -(i - 1) * h, zb = -i * h;
      const double xt = x[static_cast<std::size_t>(i - 1)], xb = x[static_cast<std::size_t>(i)];
      Box b;
      // Corners 0-3 at node i-1 and 4-7 at node i, each end going -X face at y0, +X face at y0, +X
      // face at y1, -X face at y1.
      b.v = {Vec3{xt - top.first, y0, zt - top.second},
             Vec3{xt + top.first, y0, zt + top.second},
             Vec3{xt + top.first, y1, zt + top.second},
             Vec3{xt - top.first, y1, zt - top.second},
             Vec3{xb - bottom.first, y0, zb - bottom.second},
             Vec3{xb + bottom.first, y0, zb + bottom.second},
             Vec3{xb + bottom.first, y1, zb + bottom.second},
             Vec3{xb - bottom.first, y1, zb - bottom.second}};
      b.face = kWallFace;
      b.edge = kDeformedEdge;
      // Only the first brick draws the top ring and only the last the bottom ring, so the unit is
      // outlined as one piece while its long edges run down every brick.
      b.ring_a = i == 1;
      b.ring_b = i == n;
      b.part = Part::kWall;
      b.index = unit;
      s_.boxes.push_back(b);
    }
  }

  void Springs() {
    const TGridTable& t = p_.Tables().Springs();
    const double d = dim_.half_across, h = dim_.increment, w = dim_.unit_width;
    const double s = dim_.thickness;
    // One spring box per node of each range and per wall unit, on the retained side from -d/2 to
    // the wall's centre plane, s along the wall and h/2 high about the node.
    for (const NodeRange& r : NodeRanges(t, 0, 1, 2)) {
      for (int node = r.first; node <= r.last; ++node) {
        const double z = -node * h;
        for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
          const double yc = UnitCentre(k, w);
          s_.boxes.push_back(AxisBox({-d / 2, yc - s / 2, z - h / 4}, {0, yc + s / 2, z + h / 4},
                                     kSpringFace, kOrange, Part::kSpring, r.row));
        }
      }
    }
  }

  void Loads() {
    const TGridTable& t = p_.Tables().ConcentratedLoads();
    const double h = dim_.increment, w = dim_.unit_width;
    for (const NodeRange& r : NodeRanges(t, 0, 1, 2)) {
      // Columns 3, 4 and 5 hold the row's lateral load, moment and axial load; a zero value draws
      // nothing, and only the sign of the others sets a direction.
      const double lateral = Real(t, 3, r.row), moment = Real(t, 4, r.row);
      const double axial = Real(t, 5, r.row);
      for (int node = r.first; node <= r.last; ++node) {
        for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
          const Vec3 at{0, UnitCentre(k, w), -node * h};
          // A positive lateral load points to +X, a positive moment turns about +Y, and a positive
          // axial load points down.
          if (lateral != 0)
            AddGlyph(GlyphKind::kForceArrow, at, {lateral > 0 ? 1.0 : -1.0, 0, 0}, 4 * w / 3, kRed,
                     Part::kConcentratedLoad, r.row);
          if (moment != 0)
            AddGlyph(GlyphKind::kMoment, at, {0, moment > 0 ? 1.0 : -1.0, 0}, 4 * w, kGreen,
                     Part::kConcentratedLoad, r.row);
          if (axial != 0)
            AddGlyph(GlyphKind::kForceArrow, at, {0, 0, axial > 0 ? -1.0 : 1.0}, 4 * w / 3, kBlue,
                     Part::kConcentratedLoad, r.row);
        }
      }
    }
  }

  void Restraints() {
    const TGridTable& t = p_.Tables().Restraints();
    const double h = dim_.increment, w = dim_.unit_width;
    for (int r = 0; r < t.RowCount(); ++r) {
      // Kind 1 draws a displacement arrow along ±X by the sign of column 2; any other kind draws a
      // slope glyph about +Y.
      const int kind = Integer(t, 0, r);
      const int node = Integer(t, 1, r);
      const double deflection = Real(t, 2, r);
      for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
        const Vec3 at{0, UnitCentre(k, w), -node * h};
        if (kind == 1)
          AddGlyph(GlyphKind::kDisplacement, at, {deflection < 0 ? -1.0 : 1.0, 0, 0}, 2 * w / 3,
                   kRed, Part::kRestraint, r);
        else
          AddGlyph(GlyphKind::kSlope, at, {0, 1, 0}, 2 * w, kGreen, Part::kRestraint, r);
      }
    }
  }

  void Tiebacks() {
    const TGridTable& t = p_.Tables().Tiebacks();
    // ActiveWidth is converted from engine units before AnchorsPerSide compares it with the
    // spacing.
    const double wa = p_.ActiveWidth * e2d_;
    const int us = p_.UnitSystem();
    for (int r = 0; r < t.RowCount(); ++r) {
      const double depth = Real(t, 0, r), area = Real(t, 1, r);
      // Column 4 is an angle in degrees: the bar runs from the wall into the retained side (-X),
      // dipping for a positive angle.
      const double length = Real(t, 3, r), angle = Real(t, 4, r) * std::numbers::pi / 180;
      const double spacing = Real(t, 5, r);
      const int n = AnchorsPerSide(wa, spacing);
      // A row with no anchors or no positive free length draws nothing.
      if (n == 0 || length <= 0) continue;
      // Side of the square section: area in in^2 (English) or mm^2 (SI).
      const double a = us == 1   ? std::sqrt(std::max(area, 0.0)) / 12
                       : us == 2 ? std::sqrt(std::max(area, 0.0) * 1e-6)
                                 : std::sqrt(std::max(area, 0.0));
      const Vec3 dir{-std::cos(angle), 0, -std::sin(angle)};
      const Vec3 e1{0, 1, 0};
      // e1 and e2 are the bar's section axes: e1 along the wall, e2 at right angles to both e1 and
      // dir.
      const Vec3 e2 = Cross(dir, e1);
      for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < n; ++k) {
          // Anchors sit at 0.5, 1.5, … spacings from Y = 0, n of them on each side.
          const Vec3 start{0, side * spacing * (k + 0.5), -depth};
          const Vec3 end = start + dir * length;
          s_.boxes.push_back(Bar(start, end, e1, e2, a, kTiebackFace, Part::kTiebackBar, r));
          // The bond zone follows the free length, an eighth of it long and four times the bar's
          // side across.
          s_.boxes.push_back(Bar(end, end + dir * (length / 8), e1, e2, 4 * a, kTiebackFace,
                                 Part::kTiebackBond, r));
        }
      }
    }
  }

  // A bar of square section `a` from `p0` to `p1`, sides along e1 and e2.
  static Box Bar(Vec3 p0, Vec3 p1, Vec3 e1, Vec3 e2, double a, Rgba face, Part part, int index) {
    // u and v are half-sides, so corners 0-3 go round p0 and 4-7 round p1 in the same order, as
    // Box requires.
    const Vec3 u = e1 * (a / 2), v = e2 * (a / 2);
    Box b;
    b.v = {p0 - u - v, p0 + u - v, p0 + u + v, p0 - u + v,
           p1 - u - v, p1 + u - v, p1 + u + v, p1 - u + v};
    b.face = face;
    b.edge = kOrange;
    b.part = part;
    b.index = index;
    return b;
  }

  void Surcharges() {
    const TGridTable& t = p_.Tables().Surcharges();
    const double w = dim_.unit_width;
    for (int r = 0; r < t.RowCount(); ++r) {
      const int type = Integer(t, 0, r);
      const double magnitude = Real(t, 1, r);
      if (magnitude == 0) continue;
      // Column 2 is the distance from the wall in small units, drawn on the retained side
      // (negative X).
      const double x = -Real(t, 2, r) * small_;
      // A positive magnitude is a downward load.
      const double down = magnitude > 0 ? -1 : 1;
      // An arrow of size c standing on the ground at X = xa (tip on the
      // ground for a downward load).
      auto arrow = [&](double xa, double y, double c, Rgba colour) {
        // A downward arrow starts at height c and ends at Z = 0; an upward one starts on the
        // ground.
        const Vec3 at{xa, y, down < 0 ? c : 0};
        AddGlyph(GlyphKind::kForceArrow, at, {0, 0, down}, c, colour, Part::kSurcharge, r);
      };
      // Type 1: one red arrow per wall unit. Type 2: one green arrow per unit with polylines
      // joining their tops and feet. Any other type: a band with three arrows per unit and a
      // translucent box over it.
      if (type == 1) {
        for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) arrow(x, UnitCentre(k, w), 4 * w / 3, kRed);
      } else if (type == 2) {
        Polyline top{{}, kGreen, Part::kSurcharge}, foot{{}, kGreen, Part::kSurcharge};
        for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
          arrow(x, UnitCentre(k, w), w, kGreen);
          top.points.push_back({x, UnitCentre(k, w), w});
          foot.points.push_back({x, UnitCentre(k, w), 0});
        }
        s_.lines.push_back(top);
        s_.lines.push_back(foot);
      } else {
        // e is half the band's width from column 3, in display units.
        const double e = Real(t, 3, r) * small_ / 2;
        for (int k = 0; k < 2 * kWallUnitsPerSide; ++k) {
          const double yc = UnitCentre(k, w);
          for (double xa : {x - e, x, x + e}) arrow(xa, yc, 2 * w / 3, kBlue);
          s_.boxes.push_back(AxisBox({x - e, yc - w / 2, 0}, {x + e, yc + w / 2, 2 * w / 3},
                                     WithAlpha(kBlue, 0.25f), kBlue, Part::kSurcharge, r));
        }
      }
    }
  }

  void SoilLayers() {
    const TGridTable& t = p_.Tables().SoilLayers();
    const double d = dim_.half_across, b = dim_.half_along, s = dim_.thickness;
    const double wall = dim_.wall_length, exc = dim_.free_height;
    double top = 0;
    for (int r = 0; r < t.RowCount(); ++r) {
      // A row whose bottom is not below the previous bottom draws nothing and leaves top where it
      // was.
      const double bottom = Real(t, project::kLayerDepthColumn, r);
      if (bottom <= top) continue;
      const Rgba c = SoilLayerColour(r);
      const Rgba face = WithAlpha(c, 0.5f);
      // Each block spans ±2b along the wall, the span of the 20 wall units, and is added only when
      // it has height.
      auto block = [&](double x0, double x1, double z_top, double z_bottom) {
        if (z_bottom > z_top)
          s_.boxes.push_back(
              AxisBox({x0, -2 * b, -z_bottom}, {x1, 2 * b, -z_top}, face, c, Part::kSoilLayer, r));
      };
      // Retained side down to the wall's bottom, cut at the excavation level.
      block(-2 * d, -s / 2, top, std::min({bottom, exc, wall}));
      // With the block above, the retained side is split at the excavation level: a layer from 0
      // to 10 with excavation at 6 and the wall's bottom at 15 gives boxes from 0 to 6 and from 6
      // to 10.
      block(-2 * d, -s / 2, std::max(top, exc), std::min(bottom, wall));
      // Excavation side below the excavation level.
      block(s / 2, 2 * d, std::max(top, exc), std::min(bottom, wall));
      // Below the wall: across both sides.
      block(-2 * d, 2 * d, std::max(top, wall), bottom);
      // The next layer starts at this layer's bottom.
      top = bottom;
    }
  }

  void WaterTables() {
    const double d = dim_.half_across, b = dim_.half_along, s = dim_.thickness;
    // The pyramids' edge is four increments.
    const double edge = 4 * dim_.increment;
    auto water = [&](double x0, double x1, double depth, int side) {
      // A water table below the wall and the soil ("dry", given as a depth
      // out of reach) has nothing to mark.
      if (depth > dim_.deepest) return;
      const double z = -depth;
      Quad q;
      q.v = {Vec3{x0, -2 * b, z}, Vec3{x1, -2 * b, z}, Vec3{x1, 2 * b, z}, Vec3{x0, 2 * b, z}};
      q.face = WithAlpha(kBlue, 0.75f);
      q.edge = kBlue;
      q.part = Part::kWaterTable;
      q.index = side;
      s_.quads.push_back(q);
      // A 5 × 5 grid of pyramids at cell centres marks each water surface, with their apexes on
      // it.
      for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
          AddGlyph(GlyphKind::kPyramid,
                   {x0 + (x1 - x0) * (i + 0.5) / 5, -2 * b + 4 * b * (j + 0.5) / 5, z}, {0, 0, -1},
                   edge, kBlue, Part::kWaterTable, side);
    };
    // Index 0 marks the retained side and 1 the excavation side; both depths are converted from
    // engine units.
    water(-2 * d, -s / 2, p_.WaterDepthBackfill * e2d_, 0);
    water(s / 2, 2 * d, p_.WaterDepthExcavation * e2d_, 1);
  }

  void AddGlyph(GlyphKind kind, Vec3 at, Vec3 dir, double size, Rgba colour, Part part, int index) {
    s_.glyphs.push_back({kind, at, dir, size, colour, part, index});
  }

  const TProgramData& p_;
  const SceneOptions& o_;
  const DeflectionProfile* profile_;
  SceneDimensions dim_;
  double e2d_ = 1, small_ = 1;
  Scene s_;
};

// ---- Tessellation ----

class Tessellator {
 public:
  // Boxes, quads, glyphs, then polylines; m_ is moved out at the end, and Tessellate makes a fresh
  // Tessellator for each scene.
  Mesh Run(const Scene& scene) {
    for (const Box& b : scene.boxes) AddBox(b);
    for (const Quad& q : scene.quads) {
      Face(q.v[0], q.v[1], q.v[2], q.v[3], q.face);
      // The quad's four edges close into a ring.
      for (int i = 0; i < 4; ++i) Line(q.v[static_cast<std::size_t>(i)], q.v[(i + 1) % 4], q.edge);
    }
    for (const Glyph& g : scene.glyphs) AddGlyph(g);
    for (const Polyline& l : scene.lines)
      for (std::size_t i = 1; i < l.points.size(); ++i)
        Line(l.points[i - 1], l.points[i], l.colour);
    return std::move(m_);
  }

 private:
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Rgba colour, bool closed = false) {
    // Fully transparent faces are dropped; alpha 1 goes to opaque, otherwise to translucent_closed
    // for box faces and translucent for all others.
    if (colour.a <= 0) return;
    // The flat normal follows the winding a, b, c.
    const Vec3 n = Normalised(Cross(b - a, c - a));
    auto& out = colour.a >= 1 ? m_.opaque : closed ? m_.translucent_closed : m_.translucent;
    for (const Vec3& p : {a, b, c})
      out.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                     static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z),
                     colour.r, colour.g, colour.b, colour.a});
  }
  // The quad is split along a-c, so its corners must go round in order.
  void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgba colour) {
    Triangle(a, b, c, colour);
    Triangle(a, c, d, colour);
  }
  void Line(Vec3 a, Vec3 b, Rgba colour) {
    for (const Vec3& p : {a, b})
      m_.lines.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                          0, 0, 0, colour.r, colour.g, colour.b, colour.a});
  }

  // A face of a box wound counter-clockwise seen from outside.
  void OutwardFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 centre, Rgba colour) {
    const Vec3 middle = (a + b + c + d) * 0.25;
    // If the winding's normal points towards the box's centre, swapping b and d reverses it.
    if (Dot(Cross(b - a, c - a), middle - centre) < 0) std::swap(b, d);
    Triangle(a, b, c, colour, true);
    Triangle(a, c, d, colour, true);
  }

  void AddBox(const Box& b) {
    const auto& v = b.v;
    if (b.faces) {
      Vec3 centre;
      // The centre is the mean of the eight corners.
      for (const Vec3& p : v) centre = centre + p * 0.125;
      OutwardFace(v[0], v[1], v[2], v[3], centre, b.face);
      // The far end is listed 4, 7, 6, 5 and each side j, j+4, k+4, k; OutwardFace settles the
      // winding either way.
      OutwardFace(v[4], v[7], v[6], v[5], centre, b.face);
      for (int i = 0; i < 4; ++i) {
        const std::size_t j = static_cast<std::size_t>(i), k = (j + 1) % 4;
        OutwardFace(v[j], v[j + 4], v[k + 4], v[k], centre, b.face);
      }
    }
    // Edges are drawn for boxes without faces too: the four long edges always, each end ring only
    // when its flag is set.
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t k = (i + 1) % 4;
      if (b.ring_a) Line(v[i], v[k], b.edge);
      if (b.ring_b) Line(v[i + 4], v[k + 4], b.edge);
      Line(v[i], v[i + 4], b.edge);
    }
  }

  // Points of a circle of radius r about `centre` in the plane of u, v.
  static std::vector<Vec3> Circle(Vec3 centre, Vec3 u, Vec3 v, double r) {
    std::vector<Vec3> pts;
    for (int i = 0; i <= kCircleSegments; ++i) {
      const double t = 2 * std::numbers::pi * i / kCircleSegments;
      pts.push_back(centre + u * (r * std::cos(t)) + v * (r * std::sin(t)));
    }
    return pts;
  }

  void Ring(const std::vector<Vec3>& c, Rgba colour) {
    for (std::size_t i = 1; i < c.size(); ++i) Line(c[i - 1], c[i], colour);
  }

  // Force arrow (and displacement glyph): shaft 3c/4 long and c/8 across,
  // head c/4 long with a base 3c/8 across.
  void Arrow(const Glyph& g) {
    const Vec3 dir = Normalised(g.dir);
    const auto [u, v] = Perpendiculars(dir);
    const double c = g.size;
    // The solids take alpha 0.6 and so go to the translucent list; the outlines keep the glyph's
    // own colour.
    const Rgba solid = WithAlpha(g.colour, 0.6f);
    // Example: c = 4 gives a shaft 3 long and 0.5 across, and a head 1 long on a base 1.5 across.
    const Vec3 p0 = g.at, p1 = g.at + dir * (0.75 * c), tip = g.at + dir * c;
    const auto c0 = Circle(p0, u, v, c / 16), c1 = Circle(p1, u, v, c / 16);
    const auto head = Circle(p1, u, v, 3 * c / 16);
    for (std::size_t i = 1; i < c0.size(); ++i) {
      Triangle(p0, c0[i], c0[i - 1], solid);                // end disk
      Face(c0[i - 1], c0[i], c1[i], c1[i - 1], solid);      // shaft
      Face(c1[i - 1], c1[i], head[i], head[i - 1], solid);  // ring under the head
      Triangle(head[i - 1], head[i], tip, solid);           // cone
    }
    Ring(c0, g.colour);
    Ring(c1, g.colour);
    Ring(head, g.colour);
  }

  // Moment (and slope) glyph: a half-torus about `dir` with centre-line
  // radius c/9 and tube c/36 across, an arrow head at its end.
  void Moment(const Glyph& g) {
    const Vec3 axis = Normalised(g.dir);
    const auto [u, v] = Perpendiculars(axis);
    // tube is the tube's radius, c/72, so the tube is c/36 across.
    const double c = g.size, big = c / 9, tube = c / 72;
    const Rgba solid = WithAlpha(g.colour, 0.6f);
    std::vector<std::vector<Vec3>> rings;
    for (int i = 0; i <= kCircleSegments; ++i) {
      // t over 0..π gives half a turn; each ring is a cross-section of the tube in the plane of
      // its radial direction and the axis.
      const double t = std::numbers::pi * i / kCircleSegments;
      const Vec3 radial = u * std::cos(t) + v * std::sin(t);
      rings.push_back(Circle(g.at + radial * big, radial, axis, tube));
    }
    for (std::size_t i = 1; i < rings.size(); ++i)
      for (std::size_t j = 1; j < rings[i].size(); ++j)
        Face(rings[i - 1][j - 1], rings[i - 1][j], rings[i][j], rings[i][j - 1], solid);
    Ring(rings.front(), g.colour);
    Ring(rings.back(), g.colour);
    // Head at the end of the arc, along the tangent.
    const Vec3 end = g.at + u * (-big);
    const Vec3 tangent = v * -1.0;
    const auto [hu, hv] = Perpendiculars(tangent);
    const auto base = Circle(end, hu, hv, c / 24);
    const Vec3 tip = end + tangent * (c / 18);
    for (std::size_t i = 1; i < base.size(); ++i) {
      Triangle(base[i - 1], base[i], tip, solid);
      Triangle(end, base[i], base[i - 1], solid);
    }
    Ring(base, g.colour);
  }

  // A downward pyramid: apex at `at`, square base of edge `size` above.
  void Pyramid(const Glyph& g) {
    // The base lies 0.8 × size above the apex.
    const double e = g.size / 2, h = g.size * 0.8;
    const Vec3 a = g.at;
    const Vec3 c[4] = {a + Vec3{-e, -e, h}, a + Vec3{e, -e, h}, a + Vec3{e, e, h},
                       a + Vec3{-e, e, h}};
    const Rgba solid = WithAlpha(g.colour, 0.6f);
    Face(c[0], c[1], c[2], c[3], solid);
    for (int i = 0; i < 4; ++i) {
      Triangle(c[i], c[(i + 1) % 4], a, solid);
      Line(c[i], c[(i + 1) % 4], g.colour);
      Line(c[i], a, g.colour);
    }
  }

  void AddGlyph(const Glyph& g) {
    switch (g.kind) {
      case GlyphKind::kForceArrow:
      case GlyphKind::kDisplacement:
        Arrow(g);
        break;
      case GlyphKind::kMoment:
      case GlyphKind::kSlope:
        Moment(g);
        break;
      case GlyphKind::kPyramid:
        Pyramid(g);
        break;
    }
  }

  Mesh m_;
};

}  // namespace

Rgba SoilLayerColour(int i) {
  static constexpr Rgba kColours[10] = {{0.8f, 0.55f, 0, 1},      {0.55f, 0.4f, 0.2f, 1},
                                        {0.4f, 0.4f, 0.2f, 1},    {0.4f, 0.4f, 0.55f, 1},
                                        {0, 0.5f, 0.5f, 1},       {0.2f, 0.2f, 0.55f, 1},
                                        {0.8f, 0, 0.8f, 1},       {0.4f, 0.4f, 0.55f, 1},
                                        {0.15f, 0.15f, 0.45f, 1}, {0.65f, 0.4f, 0.2f, 1}};
  // Positions wrap every ten colours, negative ones too: -1 gives colour 9, 12 gives colour 2.
  return kColours[((i % 10) + 10) % 10];
}

double EngineToDisplay(int unit_system) {
  // Unit system 1 is English, engine inches shown in feet; any other system is unchanged.
  return unit_system == 1 ? 1.0 / 12 : 1.0;
}
double SmallToDisplay(int unit_system) {
  // English small lengths are inches and SI ones millimetres, hence 1/12 and 1/1000; any other
  // system is unchanged.
  return unit_system == 1 ? 1.0 / 12 : unit_system == 2 ? 1.0 / 1000 : 1.0;
}

SceneDimensions ComputeDimensions(const project::TProgramData& p) {
  const double e2d = EngineToDisplay(p.UnitSystem());
  const double small = SmallToDisplay(p.UnitSystem());
  SceneDimensions d;
  d.wall_length = p.NodeCount * p.IncrementLength * e2d;
  d.increment = p.IncrementLength * e2d;
  // Without an active width W falls back to L/10; s is a tenth of the p-y width, or L/100 without
  // one.
  d.unit_width = p.ActiveWidth > 0 ? p.ActiveWidth * e2d : d.wall_length * 0.1;
  d.thickness = p.PYWidth > 0 ? p.PYWidth * 0.1 * e2d : d.wall_length * 0.01;
  // b = 5 W, so the scene's ±2b spans the 20 wall units, and d = 2.5 b; W = 1 gives b = 5 and soil
  // across ±25.
  d.half_along = 5 * d.unit_width;
  d.half_across = 2.5 * d.half_along;
  d.free_height = p.FreeHeight * e2d;
  if (p.ApplyAdditionalSurcharge) {
    const TGridTable& t = p.Tables().Surcharges();
    // reach is the farthest surcharge from the wall, a strip counting its half-width; d grows so
    // that 0.9 × reach is within it.
    double reach = 0;
    for (int r = 0; r < t.RowCount(); ++r) {
      double x = std::abs(Real(t, 2, r)) * small;
      if (Integer(t, 0, r) == static_cast<int>(project::SurchargeType::kStrip))
        x += std::abs(Real(t, 3, r)) * small / 2;
      reach = std::max(reach, x);
    }
    d.half_across = std::max(d.half_across, 0.9 * reach);
  }
  d.deepest = d.wall_length;
  const TGridTable& layers = p.Tables().SoilLayers();
  // The last layer row's depth is taken as the bottom of the soil.
  if (layers.RowCount() > 0)
    d.deepest =
        std::max(d.deepest, Real(layers, project::kLayerDepthColumn, layers.RowCount() - 1));
  d.largest = std::max({d.deepest, d.half_across, d.half_along, d.wall_length});
  return d;
}

int AnchorsPerSide(double active_width, double spacing) {
  if (!(spacing > 0) || !(active_width > 0)) return 0;
  // nearbyint rounds in the current mode, halves to even by default: Wa 3 and spacing 12 give 2.5,
  // so 2 anchors per side.
  return static_cast<int>(std::nearbyint(10 * active_width / spacing));  // halves to even
}

double DeflectionAt(const DeflectionProfile& profile, double depth) {
  if (profile.empty()) return 0;
  // Above the first point the first deflection holds, below the last point the last; points are
  // taken in increasing depth.
  if (depth <= profile.front().depth) return profile.front().deflection;
  for (std::size_t i = 1; i < profile.size(); ++i) {
    const ProfilePoint& a = profile[i - 1];
    const ProfilePoint& b = profile[i];
    if (depth <= b.depth) {
      // Two points at the same depth give the lower point's value instead of a division by zero.
      if (b.depth <= a.depth) return b.deflection;
      // Example: points (0, 1) and (10, 3) give 2 at depth 5.
      return a.deflection + (b.deflection - a.deflection) * (depth - a.depth) / (b.depth - a.depth);
    }
  }
  return profile.back().deflection;
}

DeflectionProfile ReadLastDeflectionProfile(const std::string& plot_file) {
  std::ifstream in(plot_file);
  if (!in) return {};
  // Blank lines are dropped; each line is kept as its words.
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string t; words >> t;) tokens.push_back(t);
    if (!tokens.empty()) lines.push_back(std::move(tokens));
  }
  auto is_count = [](const std::string& t) {
    // A count is digits only and fewer than nine of them, so stoul cannot overflow.
    return !t.empty() && t.size() < 9 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  for (std::size_t i = lines.size(); i-- > 0;) {
    const auto& h = lines[i];
    if (h.size() != 3 || !is_count(h[0]) || !is_count(h[1]) || !is_count(h[2])) continue;
    if (i + 1 + std::stoul(h[1]) != lines.size()) continue;
    DeflectionProfile profile;
    for (std::size_t r = i + 1; r < lines.size(); ++r) {
      // A row not of five words, or whose first two words are not numbers, empties the profile; no
      // earlier header is tried.
      if (lines[r].size() != 5) return {};
      ProfilePoint p;
      // Locale-independent: the engine writes "." whatever the locale.
      std::istringstream depth(lines[r][0]), deflection(lines[r][1]);
      depth.imbue(std::locale::classic());
      deflection.imbue(std::locale::classic());
      if (!(depth >> p.depth) || !(deflection >> p.deflection)) return {};
      profile.push_back(p);
    }
    return profile;
  }
  return {};
}

DeflectionProfile LastDeflectionProfile(const engine::Analysis& analysis) {
  const auto& v = analysis.plot_values;
  // The last block: the whole numbers NCASES, NROWS and the unit system,
  // then NROWS rows of five reals, up to the end.
  for (std::size_t i = v.size() >= 3 ? v.size() - 3 : 0; v.size() >= 3; --i) {
    // Example: 23 values with a header at 0 and NROWS 4 meet 0 + 3 + 20 = 23; a negative NROWS is
    // refused.
    if (v[i].integer && v[i + 1].integer && v[i + 2].integer && v[i + 1].value >= 0 &&
        i + 3 + 5 * static_cast<std::size_t>(v[i + 1].value) == v.size()) {
      DeflectionProfile profile;
      // The first two reals of each row are its depth and deflection.
      for (std::size_t r = i + 3; r < v.size(); r += 5)
        profile.push_back({v[r].value, v[r + 1].value});
      return profile;
    }
    if (i == 0) break;
  }
  return {};
}

DeflectionProfile ResultDeflectionProfile(const engine::Analysis* analysis,
                                          const std::string& plot_file) {
  // An analysis in memory is used even when its plot values hold no block; the file is read only
  // without one.
  if (analysis) return LastDeflectionProfile(*analysis);
  return ReadLastDeflectionProfile(plot_file);
}

Scene BuildScene(const project::TProgramData& project, const SceneOptions& options,
                 const DeflectionProfile* profile) {
  return Builder(project, options, profile).Build();
}

Box AxisBox(Vec3 lo, Vec3 hi, Rgba face, Rgba edge, Part part, int index) {
  Box b;
  // Corners 0-3 at lo.z and 4-7 at hi.z, each end going round in the same order.
  b.v = {Vec3{lo.x, lo.y, lo.z}, Vec3{hi.x, lo.y, lo.z}, Vec3{hi.x, hi.y, lo.z},
         Vec3{lo.x, hi.y, lo.z}, Vec3{lo.x, lo.y, hi.z}, Vec3{hi.x, lo.y, hi.z},
         Vec3{hi.x, hi.y, hi.z}, Vec3{lo.x, hi.y, hi.z}};
  b.face = face;
  b.edge = edge;
  b.part = part;
  b.index = index;
  return b;
}

std::pair<Vec3, Vec3> Bounds(const Box& box) {
  Vec3 lo = box.v[0], hi = box.v[0];
  for (const Vec3& p : box.v) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {lo, hi};
}

std::pair<Vec3, Vec3> Bounds(const Scene& scene) {
  bool any = false;
  // An empty scene gives both corners at the origin.
  Vec3 lo, hi;
  auto add = [&](Vec3 p) {
    if (!any) {
      lo = hi = p;
      any = true;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  };
  for (const Box& b : scene.boxes)
    for (const Vec3& p : b.v) add(p);
  for (const Quad& q : scene.quads)
    for (const Vec3& p : q.v) add(p);
  for (const Glyph& g : scene.glyphs) {
    add(g.at);
    // A glyph counts its anchor and the point size along dir from it.
    add(g.at + g.dir * g.size);
  }
  for (const Polyline& l : scene.lines)
    for (const Vec3& p : l.points) add(p);
  return {lo, hi};
}

Mesh Tessellate(const Scene& scene) {
  return Tessellator().Run(scene);
}

double StepFactor(double factor, bool up) {
  // A factor that is zero, negative or not a number restarts at 1.
  if (!(factor > 0)) return 1;
  return up ? factor * 2 : factor / 2;
}

namespace {

// Wall length (the profile's depth range) and the largest deflection, both
// in the profile's units.
std::pair<double, double> LengthAndLargestDeflection(const DeflectionProfile& profile) {
  // Fewer than two points have no length; the length is the depth range between the first and last
  // point.
  if (profile.size() < 2) return {0, 0};
  double largest = 0;
  for (const ProfilePoint& p : profile) largest = std::max(largest, std::abs(p.deflection));
  return {std::abs(profile.back().depth - profile.front().depth), largest};
}

}  // namespace

double InitialFactor(const DeflectionProfile& profile) {
  // The largest deflection is drawn this share of the wall's length.
  constexpr double kDrawnShare = 0.1;
  const auto [length, largest] = LengthAndLargestDeflection(profile);
  if (!(length > 0) || !(largest > 0)) return 1;
  // The factor that would draw the largest deflection at a tenth of the length.
  const double wanted = kDrawnShare * length / largest;
  if (wanted <= 1) return 1;
  // The readable factor nearest to the wanted one, as a ratio.
  const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
  double best = 1;
  for (const double digit : {1.0, 2.0, 5.0, 10.0}) {
    const double candidate = digit * decade;
    // Comparing logs measures nearness as a ratio: 20 is 1.2 times off 24, 50 is 2.08 times.
    if (std::abs(std::log(candidate / wanted)) < std::abs(std::log(best / wanted)))
      best = candidate;
  }
  return best;
}

double DrawnShare(const DeflectionProfile& profile, double factor) {
  const auto [length, largest] = LengthAndLargestDeflection(profile);
  // Example: factor 20, largest 0.5 and length 120 draw the deflection at about 0.083 of the
  // length; the factor's sign is ignored.
  return length > 0 ? std::abs(factor) * largest / length : 0;
}

std::string ShortReal(double x) {
  char buf[32];
  // %.15g keeps up to 15 significant digits and drops trailing zeros.
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

}  // namespace korvex::drawings
