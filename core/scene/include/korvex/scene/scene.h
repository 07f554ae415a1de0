#pragma once
// The 3-D scene of a wall problem as plain geometry: boxes (any eight
// corners), flat quads, glyphs and polylines with colours and alpha, built
// from the project and, for the deformed shape, a deflection profile.
//
// Model axes: X across the wall (negative X retained side, positive X
// excavation side), Y along the wall, Z up with depth as negative Z (top of
// the wall at Z = 0). Lengths in display units: feet in English (engine
// inches divided by 12), metres in SI, unconverted in symbolic units.
//
// Nothing here needs a rendering context: Tessellate() turns a scene into
// coloured triangles and lines that any renderer uploads as they are.
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace korvex::engine {
struct Analysis;
}  // namespace korvex::engine

namespace korvex::project {
class TProgramData;
}

namespace korvex::drawings {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double k) {
  return {a.x * k, a.y * k, a.z * k};
}

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// What an element stands for (tests and renderers select by it).
enum class Part {
  kWall,
  kWallCap,
  kUndeformedOutline,
  kSpring,
  kConcentratedLoad,
  kRestraint,
  kTiebackBar,
  kTiebackBond,
  kSurcharge,
  kSoilLayer,
  kWaterTable,
};

// A hexahedron. Corners 0-3 go round one end, 4-7 round the other end in
// the same order (corner k + 4 opposite corner k).
struct Box {
  std::array<Vec3, 8> v{};
  Rgba face;
  Rgba edge;
  bool faces = true;  // false: outline only
  // Outlines round the ends (a bent wall unit is drawn as a run of bricks
  // with the outline of the whole unit).
  bool ring_a = true, ring_b = true;
  Part part = Part::kWall;
  int index = 0;  // row of the table, layer position or wall unit
};

// A flat four-corner face with its outline.
struct Quad {
  std::array<Vec3, 4> v{};
  Rgba face;
  Rgba edge;
  Part part = Part::kWaterTable;
  int index = 0;
};

enum class GlyphKind {
  kForceArrow,    // shaft 3c/4, head c/4, from `at` along `dir`
  kMoment,        // half-torus about `dir` with an arrow head
  kDisplacement,  // as the force arrow
  kSlope,         // as the moment glyph
  kPyramid,       // downward pyramid, apex at `at`, base edge `size`
};

struct Glyph {
  GlyphKind kind = GlyphKind::kForceArrow;
  Vec3 at;
  Vec3 dir{1, 0, 0};  // unit vector: pointing direction or moment axis
  double size = 0;
  Rgba colour;
  Part part = Part::kConcentratedLoad;
  int index = 0;
};

struct Polyline {
  std::vector<Vec3> points;
  Rgba colour;
  Part part = Part::kSurcharge;
};

struct Scene {
  std::vector<Box> boxes;
  std::vector<Quad> quads;
  std::vector<Glyph> glyphs;
  std::vector<Polyline> lines;
};

// Derived dimensions, display units.
struct SceneDimensions {
  double wall_length = 0;  // L
  double increment = 0;    // h
  double unit_width = 0;   // W
  double thickness = 0;    // s
  double half_along = 0;   // b, half-extent along the wall
  double half_across = 0;  // d, half-extent across the wall
  double free_height = 0;  // excavation depth
  double deepest = 0;      // the larger of L and the last layer's bottom
  double largest = 0;      // largest dimension of the scene
};

// Depth below the top of the wall and deflection (positive towards the
// excavation), both in engine units, one pair per station.
struct ProfilePoint {
  double depth = 0;
  double deflection = 0;
};
using DeflectionProfile = std::vector<ProfilePoint>;

// The deflection of the last result block of a plot file (".kv5p"): the
// header "NCASES NROWS UNITS" followed by NROWS rows "depth deflection
// moment shear reaction". Empty when the file cannot be read or ends in
// anything else.
DeflectionProfile ReadLastDeflectionProfile(const std::string& plot_file);
// The same from an analysis in memory, at full precision: the last result
// block of the plot-data file written from it. Empty when it has none.
DeflectionProfile LastDeflectionProfile(const engine::Analysis& analysis);
// The deflected wall of the results shown: from the analysis in memory when
// there is one (after a run), else from the plot-data file (a project opened
// with its results beside it); empty when neither is there.
DeflectionProfile ResultDeflectionProfile(const engine::Analysis* analysis,
                                          const std::string& plot_file);

// Display options of the 3-D view and the deformed-shape state.
struct SceneOptions {
  bool wall = true;
  bool soil_layers = true;
  bool water_level = true;
  bool surcharge = true;
  bool concentrated_loads = true;
  bool tiebacks = true;
  bool boundary_conditions = true;
  bool lateral_springs = true;
  bool show_deformed = false;
  bool show_undeformed = false;
  double factor = 1;
};

// Colours of the scene.
inline constexpr Rgba kWallFace{0.75f, 0.75f, 0.75f, 1};
inline constexpr Rgba kWallEdge{0.9f, 0.9f, 0, 1};
inline constexpr Rgba kCapFace{0.25f, 0.25f, 0.25f, 1};
inline constexpr Rgba kOrange{1, 0.5f, 0, 1};
// The deflected wall is drawn in a dark red and the undeformed outline in
// a dark grey: the wall's own yellow edge is hard to see on the soil.
inline constexpr Rgba kDeformedEdge{0.6f, 0, 0, 1};
inline constexpr Rgba kUndeformedEdge{0.25f, 0.25f, 0.25f, 1};
inline constexpr Rgba kSpringFace{0.5f, 0.5f, 0.5f, 1};
inline constexpr Rgba kTiebackFace{0.5f, 0.75f, 0.75f, 1};
inline constexpr Rgba kBlue{0, 0, 1, 1};
inline constexpr Rgba kGreen{0, 1, 0, 1};
inline constexpr Rgba kRed{1, 0, 0, 1};
// Soil-layer colour of layer position `i` (opaque; faces use alpha 0.5).
Rgba SoilLayerColour(int i);

// Engine length to display length: 1/12 in English, else 1.
double EngineToDisplay(int unit_system);
// A table length in "L1" units (in or mm) to display length.
double SmallToDisplay(int unit_system);

SceneDimensions ComputeDimensions(const project::TProgramData& project);

// Number of tieback anchors on each side of the centre for a row:
// round(10 x Wa / spacing), halves to even (Wa, spacing in display units).
// 0 when the spacing is not positive.
int AnchorsPerSide(double active_width, double spacing);

// The deflection at `depth` (engine units), linear between the profile's
// points, held at its ends; 0 for an empty profile.
double DeflectionAt(const DeflectionProfile& profile, double depth);

// The scene. `profile` bends the wall when options.show_deformed is set and
// it holds at least two points.
Scene BuildScene(const project::TProgramData& project, const SceneOptions& options,
                 const DeflectionProfile* profile = nullptr);

// An axis-aligned box from its low and high corners.
Box AxisBox(Vec3 lo, Vec3 hi, Rgba face, Rgba edge, Part part, int index = 0);
// Low and high corners of any box's corners.
std::pair<Vec3, Vec3> Bounds(const Box& box);
std::pair<Vec3, Vec3> Bounds(const Scene& scene);

// Triangles with flat normals and lines, ready for vertex buffers.
struct Vertex {
  float x, y, z;     // position
  float nx, ny, nz;  // normal (0 for lines)
  float r, g, b, a;  // colour
};
struct Mesh {
  std::vector<Vertex> opaque;       // triangles, alpha 1
  std::vector<Vertex> translucent;  // triangles, alpha < 1
  // Translucent faces of boxes, wound counter-clockwise seen from outside,
  // so that the back faces can be culled.
  std::vector<Vertex> translucent_closed;
  std::vector<Vertex> lines;  // line segments, pairs of vertices
};
Mesh Tessellate(const Scene& scene);

// The next exaggeration factor of the deformed shape: twice the factor up,
// half of it down; a factor of 0 or below becomes 1.
double StepFactor(double factor, bool up);
// The exaggeration the deformed shape opens with: the largest deflection of
// the profile drawn as about a tenth of the wall's length (the profile's
// depth range), rounded to the nearest of 1, 2 and 5 times a power of ten
// (nearest as a ratio). Never below 1: a deflection already that large is
// drawn true to scale. 1 without a deflection.
double InitialFactor(const DeflectionProfile& profile);
// The largest deflection drawn with `factor`, as a share of the wall's
// length (0 without a deflection).
double DrawnShare(const DeflectionProfile& profile, double factor);

// Shortest general format of a real (up to 15 significant digits).
std::string ShortReal(double x);

}  // namespace korvex::drawings
