#pragma once
// What a retaining wall and its soil can physically be: one range per
// quantity, in the units a dialog field or a table column shows it in, for
// English and for SI. The dialogs' fields (project_fields.h) and the tables'
// columns (project_tables.h) take their limits from here, so a field and a
// cell of the same quantity refuse the same entries.
//
// The ranges are wide: tens to a few hundred metres of wall and soil, the
// strongest rock, the stiffest wall, a spring stiff enough to fix a node.
// They keep every number the engine derives from them (earth pressures,
// p-y curves with their multipliers) within what its files hold. The other
// units (F, L) are symbols without a scale: they take the wider of the two
// ranges.
namespace korvex::project {

// Inclusive limits of a shown value.
struct ShownRange {
  long double min;
  long double max;
};

struct PhysicalLimits {
  ShownRange english;
  ShownRange si;
  // The range in unit system `system`: 1 English, 2 SI, else the wider of
  // the two.
  constexpr ShownRange In(int system) const {
    if (system == 1) return english;
    if (system == 2) return si;
    return {english.min < si.min ? english.min : si.min,
            english.max > si.max ? english.max : si.max};
  }
};

namespace limits {

// Lengths. Depths below the top of the wall (ft, m): the free height, water
// tables, layer bottoms, tieback heads, load and factor depths, unbonded
// anchor lengths. A water table below the wall (no water) is a depth too.
inline constexpr PhysicalLimits kDepth{{0, 1000}, {0, 300}};
// One increment of the wall (in, m).
inline constexpr PhysicalLimits kIncrementLength{{0, 120}, {0, 3}};
// The width for active earth pressure, Wa: the spacing of wall units (in, m).
inline constexpr PhysicalLimits kActiveWidth{{0, 1200}, {0, 30}};
// The width of a wall unit for the p-y curves, Wp (in, m).
inline constexpr PhysicalLimits kPYWidth{{0, 120}, {0, 3}};
// The deflection the iteration may reach, about a tenth of the wall (in, m).
inline constexpr PhysicalLimits kMaxDeflection{{0, 1200}, {0, 30}};
// The closure tolerance of the deflections (in, m).
inline constexpr PhysicalLimits kClosureTolerance{{0, 12}, {0, 0.3L}};
// A deflection given at a node or on an external p-y curve, either way (in, m).
inline constexpr PhysicalLimits kDeflection{{-1200, 1200}, {-30, 30}};
// The spacing of anchors in a row (ft, m).
inline constexpr PhysicalLimits kAnchorSpacing{{0, 100}, {0, 30}};
// Distances and widths of surcharges from the wall (in, mm).
inline constexpr PhysicalLimits kSurchargeDistance{{0, 12000}, {0, 300000}};
// The cross-section of a tieback's steel (in^2, mm^2).
inline constexpr PhysicalLimits kSteelArea{{0, 1000}, {0, 650000}};

// Angles and slopes.
inline constexpr PhysicalLimits kBackfillSlope{{-45, 45}, {-45, 45}};  // degrees
inline constexpr PhysicalLimits kAnchorAngle{{-90, 90}, {-90, 90}};    // degrees
inline constexpr PhysicalLimits kFrictionAngle{{0, 60}, {0, 60}};      // degrees
inline constexpr PhysicalLimits kRestraintSlope{{-1, 1}, {-1, 1}};     // rise over run

// Forces and moments.
// A concentrated lateral or axial load on the wall (lbs, kN).
inline constexpr PhysicalLimits kForce{{-1.0E8L, 1.0E8L}, {-5.0E5L, 5.0E5L}};
// A tieback's prestressing force (lbs, kN).
inline constexpr PhysicalLimits kPrestress{{0, 1.0E8L}, {0, 5.0E5L}};
// A moment on the wall or of a moment-EI curve (lbs-in, kN-m).
inline constexpr PhysicalLimits kMoment{{-1.0E10L, 1.0E10L}, {-1.0E6L, 1.0E6L}};
// A surcharge's magnitude, by its type lbs, lbs/in or lbs/in^2 (kN, kN/m,
// kN/m^2).
inline constexpr PhysicalLimits kSurchargeLoad{{0, 1.0E8L}, {0, 5.0E5L}};
// A distributed line load on the wall (lbs/ft, kN/m).
inline constexpr PhysicalLimits kLineLoad{{-1.0E7L, 1.0E7L}, {-1.5E5L, 1.5E5L}};
// Soil resistance on an external p-y curve (lbs/in, kN/m).
inline constexpr PhysicalLimits kSoilResistance{{-1.0E8L, 1.0E8L}, {-1.0E7L, 1.0E7L}};

// Stiffnesses.
// The flexural rigidity of the wall (lbs-in^2, kN-m^2): a thick diaphragm
// wall over a wide unit stays well below.
inline constexpr PhysicalLimits kFlexuralRigidity{{0, 1.0E15L}, {0, 3.0E9L}};
// A lateral spring (lbs/in, kN/m); a node is held fixed well below it.
inline constexpr PhysicalLimits kLateralSpring{{0, 1.0E15L}, {0, 1.0E14L}};
// A rotational spring (lbs-in/rad, kN-m/rad).
inline constexpr PhysicalLimits kRotationalSpring{{0, 1.0E16L}, {0, 1.0E15L}};
// The modulus of subgrade reaction k of the p-y curves (lbs/in^3, kN/m^3).
inline constexpr PhysicalLimits kSubgradeModulus{{0, 1.0E6L}, {0, 3.0E8L}};

// Soil and rock.
// Total unit weight (lbs/ft^3, kN/m^3).
inline constexpr PhysicalLimits kUnitWeight{{0, 300}, {0, 50}};
// Cohesive strength of clay and silt (lbs/ft^2, kN/m^2).
inline constexpr PhysicalLimits kCohesion{{0, 1.0E5L}, {0, 5000}};
// Uniaxial compressive strength of rock (lbs/in^2, kN/m^2).
inline constexpr PhysicalLimits kRockStrength{{0, 1.0E5L}, {0, 7.0E5L}};
// Elastic modulus of steel or rock (lbs/in^2, kN/m^2).
inline constexpr PhysicalLimits kModulus{{0, 1.0E8L}, {0, 7.0E8L}};
// The uniform load on the backfill (lbs/ft^2, kN/m^2).
inline constexpr PhysicalLimits kSurchargePressure{{0, 20000}, {0, 1000}};

// Numbers without units.
inline constexpr PhysicalLimits kStrain{{0, 1}, {0, 1}};                   // E50, krm
inline constexpr PhysicalLimits kPercentage{{0, 100}, {0, 100}};           // RQD
inline constexpr PhysicalLimits kPressureCoefficient{{0, 100}, {0, 100}};  // optional K
inline constexpr PhysicalLimits kMultiplier{{0, 100}, {0, 100}};           // p and y factors
// The multipliers of an external p-y curve set: both negative mirror the
// curve through its origin.
inline constexpr PhysicalLimits kCurveMultiplier{{-100, 100}, {-100, 100}};
inline constexpr PhysicalLimits kActivePressureFactor{{0, 1000}, {0, 1000}};
// Increments of the wall, and the node numbers 0 (top) to the tip.
inline constexpr int kMaxIncrements = 300;

}  // namespace limits
}  // namespace korvex::project
