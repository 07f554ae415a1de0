// The project's defaults, the unit-system switch and the modified flag.
#include "korvex/project/program_data.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "project_fixture.h"

namespace korvex::project::testing {
namespace {

using ProgramDataTest = ProjectTest;

// A fresh fixture project holds these defaults, each table opens with its minimum row count, and
// the one soil layer carries a clay parameter subtable of two rows; nothing counts as modified
// yet.
TEST_F(ProgramDataTest, NewProjectHasTheDefaultsAndMinimumRows) {
  EXPECT_EQ(project.DataFileName, "NewWall.kv5d");
  EXPECT_EQ(project.Title, "New Wall");
  EXPECT_EQ(project.UnitSystem(), 1);
  EXPECT_EQ(project.MaxDeflection, 100);
  EXPECT_EQ(project.ClosureTolerance, 1.0E-5);
  EXPECT_EQ(project.EarthPressureOption, 2);
  EXPECT_TRUE(project.GeneratePYCurves);
  EXPECT_EQ(project.StageCount, 1);
  EXPECT_EQ(tables().WallStiffness().RowCount(), 1);
  EXPECT_EQ(tables().PYModificationFactors().RowCount(), 2);
  EXPECT_EQ(tables().DistributedLoads().RowCount(), 2);
  EXPECT_EQ(tables().ExternalPYCurves().RowCount(), 2);
  ASSERT_EQ(tables().SoilLayers().RowCount(), 1);
  const TGridTable* clay = tables().SoilLayers().Cell(kLayerParametersColumn, 0).GetSubTable();
  ASSERT_NE(clay, nullptr);
  EXPECT_EQ(clay->Caption(), "Clay");
  EXPECT_EQ(clay->RowCount(), 2);
  EXPECT_FALSE(project.IsModified());
}

// NewProject must reset the fields and the tables alike, including the layer type and the soil
// table's unit system, which the test first changes away from their defaults.
TEST_F(ProgramDataTest, NewProjectClearsWhatTheTablesHeld) {
  tables().WallStiffness().SetRowCount(4);
  tables().SoilLayers().Cell(kLayerTypeColumn, 0).SetInteger(4);
  project.SetUnitSystem(2);
  project.Title = "Old";
  project.NewProject();
  EXPECT_EQ(project.Title, "New Wall");
  EXPECT_EQ(tables().WallStiffness().RowCount(), 1);
  EXPECT_EQ(tables().SoilLayers().Cell(kLayerTypeColumn, 0).GetInteger(), 1);
  EXPECT_EQ(tables().SoilLayers().UnitSystem(), 1);
}

// An English to SI round trip must restore each value exactly, not merely within rounding.
TEST_F(ProgramDataTest, EnglishToSIAndBackGivesEveryValueBitForBit) {
  project.IncrementLength = 100;  // in
  project.FreeHeight = 120;       // 10 ft
  project.SurchargeAtTop = 1;     // psi
  project.LegacySurcharge = {12, 1000, 100, 10, 24};
  project.SetUnitSystem(2);
  // 100 in × 0.0254 m/in = 2.54 m.
  EXPECT_NEAR(project.IncrementLength, 2.54, 1e-12);
  EXPECT_NEAR(project.SurchargeAtTop, 6.894757, 5e-6);  // kPa per psi
  // Each LegacySurcharge element converts by its own quantity: index 1 as a force, 2 as a force
  // per length, 3 as a pressure.
  EXPECT_NEAR(project.LegacySurcharge[1], 4.448222, 1e-6);
  EXPECT_NEAR(project.LegacySurcharge[2], 17.512685, 1e-5);  // kN/m per 100 lb/in
  EXPECT_NEAR(project.LegacySurcharge[3], 68.94757, 5e-5);
  project.SetUnitSystem(1);
  EXPECT_EQ(project.IncrementLength, 100);
  EXPECT_EQ(project.FreeHeight, 120);  // not 10.0000054 ft
  EXPECT_EQ(project.SurchargeAtTop, 1);
  EXPECT_EQ(project.LegacySurcharge, (std::array<double, 5>{12, 1000, 100, 10, 24}));

  // Any value, any number of switches; SI values come back as well.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  for (int i = 0; i < 3000; ++i) {
    // Pressures stay within ±1000, lengths within ±1e6.
    const double length = any(random), pressure = any(random) / 1000;
    project.FreeHeight = length;
    project.SurchargeAtTop = pressure;
    // Three round trips in a row must not drift either.
    for (int k = 0; k < 3; ++k) {
      project.SetUnitSystem(2);
      project.SetUnitSystem(1);
    }
    ASSERT_EQ(project.FreeHeight, length) << i;
    ASSERT_EQ(project.SurchargeAtTop, pressure) << i;
    project.SetUnitSystem(2);
    // The reverse direction: a value set while in SI must survive SI to English and back to SI.
    project.FreeHeight = length;  // a value typed in metres
    project.SetUnitSystem(1);
    project.SetUnitSystem(2);
    ASSERT_EQ(project.FreeHeight, length) << i;
    project.SetUnitSystem(1);
  }
}

// 3.048 m is exactly 120 in, so the 1e-12 tolerance requires the reciprocal of 0.0254; a rounded
// factor such as 39.3701 is off by 6.5e-5.
TEST_F(ProgramDataTest, SIToEnglishUsesTheReciprocalFactors) {
  project.SetUnitSystem(2);
  project.FreeHeight = 3.048;  // m
  project.SetUnitSystem(1);
  EXPECT_NEAR(project.FreeHeight, 120, 1e-12);  // 39.3701 in/m gave 120.000065
}

TEST_F(ProgramDataTest, TablesConvertByTheirUnitsCodesExactly) {
  TGridTable* clay = tables().SoilLayers().Cell(kLayerParametersColumn, 0).GetSubTable();
  clay->Cell(0, 0).SetReal(120);  // lb/ft^3
  project.SetUnitSystem(2);
  EXPECT_NEAR(static_cast<double>(clay->Cell(0, 0).GetReal()), 120 * 0.15708746, 1e-4);
  EXPECT_EQ(clay->UnitSystem(), 2);
  project.SetUnitSystem(1);
  EXPECT_NEAR(static_cast<double>(clay->Cell(0, 0).GetReal()), 120, 1e-12);
}

// Column 0 holds the load type 1, 2 or 3, which picks the factor for the magnitude in column 1;
// column 2 is a length in inches, so 12 × 25.4 = 304.8 mm.
TEST_F(ProgramDataTest, SurchargeMagnitudesConvertByLoadType) {
  TGridTable& s = tables().Surcharges();
  s.SetRowCount(3);
  const double magnitudes[] = {1000, 100, 10};  // lb, lb/in, lb/in^2
  for (int r = 0; r < 3; ++r) {
    s.Cell(0, r).SetInteger(r + 1);
    s.Cell(1, r).SetReal(magnitudes[r]);
    s.Cell(2, r).SetReal(12);  // in
  }
  project.SetUnitSystem(2);
  EXPECT_NEAR(static_cast<double>(s.Cell(1, 0).GetReal()), 4.448222, 1e-6);
  EXPECT_NEAR(static_cast<double>(s.Cell(1, 1).GetReal()), 17.512685, 1e-5);
  EXPECT_NEAR(static_cast<double>(s.Cell(1, 2).GetReal()), 68.94757, 5e-5);
  EXPECT_NEAR(static_cast<double>(s.Cell(2, 0).GetReal()), 304.8, 1e-6);  // mm
  project.SetUnitSystem(1);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(s.Cell(1, r).GetReal(), magnitudes[r]) << r;
  EXPECT_EQ(s.Cell(2, 0).GetReal(), 12);
}

// Unit system 3 only relabels: values and table cells keep their numbers, and the table takes
// system 3.
TEST_F(ProgramDataTest, SymbolicUnitsConvertNothing) {
  project.IncrementLength = 6;
  tables().DistributedLoads().Cell(0, 1).SetReal(10);
  project.SetUnitSystem(3);
  EXPECT_EQ(project.IncrementLength, 6);
  EXPECT_EQ(tables().DistributedLoads().Cell(0, 1).GetReal(), 10);
  EXPECT_EQ(tables().DistributedLoads().UnitSystem(), 3);
  project.SetUnitSystem(2);
  // After passing through SI, the increment length is still 6 once the clamped 7 returns to system
  // 3.
  project.SetUnitSystem(7);  // clamped to 3
  EXPECT_EQ(project.UnitSystem(), 3);
  EXPECT_EQ(project.IncrementLength, 6);
}

// IsModified is true when the flag is set or any cell has changed, subtable cells included;
// SetModified(false) clears both, since a changed cell no longer counts afterwards.
TEST_F(ProgramDataTest, ModifiedByTheFlagOrAnyChangedCell) {
  EXPECT_FALSE(project.IsModified());
  tables().WallStiffness().Cell(3, 0).SetReal(5e9);
  EXPECT_TRUE(project.IsModified());
  project.SetModified(false);
  EXPECT_FALSE(project.IsModified());
  TGridTable* clay = tables().SoilLayers().Cell(kLayerParametersColumn, 0).GetSubTable();
  clay->Cell(1, 1).SetReal(500);
  EXPECT_TRUE(project.IsModified());
  project.SetModified(false);
  project.SetModified(true);
  EXPECT_TRUE(project.IsModified());
}

}  // namespace
}  // namespace korvex::project::testing
