// Property functions of p-y generation over small hand-made tables.
#include "korvex/soil/py_properties.h"

#include <gtest/gtest.h>

#include <sstream>

#include "korvex/engine/run_stop.h"

namespace korvex::soil {
namespace {

// Two layers, 0-100 and 100-200, with the backfill side's water table step
// at 150 and the excavation side's at 50.
PyProfile two_layers() {
  PyProfile p;
  p.layers = {{0.0, 100.0, 1, 0.0}, {100.0, 200.0, 3, 0.0}};
  // Each strength row is x, c, phi, e50 and a fifth column read through sixth(). The two rows at x
  // = 100 close the upper layer and open the lower one, which is what the boundary rules pick
  // between.
  p.strength = {{0.0, 4.0, 0.0, 0.02, 0.0},
                {100.0, 8.0, 0.5, 0.0, 10.0},
                {100.0, 12.0, 0.3, 0.01, 30.0},
                {200.0, 16.0, 0.7, 0.01, 30.0}};
  // A repeated x marks a step in weight: 0.06 down to 100, 0.07 to 150, then 0.034 to 200.
  p.backfill_weight = {{0.0, 0.06},   {100.0, 0.06},  {100.0, 0.07},
                       {150.0, 0.07}, {150.0, 0.034}, {200.0, 0.034}};
  p.excavation_weight = {{0.0, 0.06},    {50.0, 0.06},   {50.0, 0.024},
                         {100.0, 0.024}, {100.0, 0.034}, {200.0, 0.034}};
  return p;
}

struct Fixture : ::testing::Test {
  // Stops write their warning to console, and the cavg warning goes to report, so each test can
  // check the exact text.
  std::ostringstream report, monitor, console;
  PyProfile profile = two_layers();
  // The profile is declared before props, so it is already initialised when props is built from
  // it.
  PyProperties props{profile, SoilStreams{report, monitor, console}};
};

using PyPropertiesTest = Fixture;

TEST_F(PyPropertiesTest, LinearInsideALayer) {
  EXPECT_NEAR(props.c(25.0), 5.0, 1e-12);
  EXPECT_NEAR(props.c(150.0), 14.0, 1e-12);
  EXPECT_NEAR(props.phi(150.0), 0.5, 1e-12);
  EXPECT_NEAR(props.sixth(50.0), 5.0, 1e-12);
  EXPECT_NEAR(props.c(200.0), 16.0, 1e-12);  // the last point
}

// At x = 100, c takes the lower row (12), phi averages 0.5 and 0.3, e50 skips the zero, and sixth
// averages 10 and 30.
TEST_F(PyPropertiesTest, LayerBoundaryRules) {
  EXPECT_NEAR(props.c(100.0), 12.0, 1e-12);    // the deeper layer's strength
  EXPECT_NEAR(props.phi(100.0), 0.4, 1e-12);   // the mean of both angles
  EXPECT_NEAR(props.e50(100.0), 0.01, 1e-12);  // the non-zero one
  EXPECT_NEAR(props.sixth(100.0), 20.0, 1e-12);
}

TEST_F(PyPropertiesTest, StrengthBeyondTheTableStopsWithCodeOne) {
  try {
    props.c(250.0);
    FAIL();
  } catch (const engine::RunStop& s) {
    EXPECT_EQ(std::string(s.what()).rfind("STOP 1 --", 0), 0u);
  }
  // The console must hold exactly two identical warning blocks and nothing else.
  const std::string text = console.str();
  const std::string block =
      "                             **** WARNING ****\n"
      "                    THE VALUE OF X =  0.2D+03IS BEYOND THE EXTENT OF\n"
      "                    THE INPUT STRENGTH CURVE\n";
  EXPECT_EQ(text, block + block);
}

TEST_F(PyPropertiesTest, PhiBeyondTheTableStops) {
  EXPECT_THROW(props.phi(201.0), engine::RunStop);
  EXPECT_NE(console.str().find(" IS BEYOND THE EXTENT OF\n"), std::string::npos);
  EXPECT_NE(console.str().find("THE INPUT PHI CURVE"), std::string::npos);
}

// Depth-weighted mean from the surface: at 150 it is (6 + 3.5)/150, about 0.0633.
TEST_F(PyPropertiesTest, GammaAvgIntegratesTheWeightTable) {
  const Face back = Face::kBackfill;
  EXPECT_NEAR(props.gamma_avg(50.0, back), 0.06, 1e-12);
  EXPECT_NEAR(props.gamma_avg(150.0, back), (0.06 * 100 + 0.07 * 50) / 150.0, 1e-12);
  EXPECT_NEAR(props.gamma_avg(200.0, back), (0.06 * 100 + 0.07 * 50 + 0.034 * 50) / 200.0, 1e-12);
  // At x = 0 there is no depth to average over, so the first weight is returned.
  EXPECT_NEAR(props.gamma_avg(0.0, back), 0.06, 1e-12);  // at the surface: the first weight
}

TEST_F(PyPropertiesTest, EachFaceAveragesItsOwnWeightTable) {
  const Face front = Face::kExcavation;
  EXPECT_NEAR(props.gamma_avg(50.0, front), 0.06, 1e-12);
  EXPECT_NEAR(props.gamma_avg(100.0, front), (0.06 * 50 + 0.024 * 50) / 100.0, 1e-12);
  EXPECT_NEAR(props.gamma_avg(200.0, front), (0.06 * 50 + 0.024 * 50 + 0.034 * 100) / 200.0, 1e-12);
}

// The excavation table ends at 200, so 201 lies past it.
TEST_F(PyPropertiesTest, GammaAvgBeyondTheTableStopsWithCodeFour) {
  try {
    props.gamma_avg(201.0, Face::kExcavation);
    FAIL();
  } catch (const engine::RunStop& s) {
    EXPECT_EQ(std::string(s.what()).rfind("STOP 4 --", 0), 0u);
  }
}

// The second argument is the layer index. cavg(50, 0) averages c at 0 (4) and at 50 (6), giving 5,
// and just below a layer top it equals c itself.
TEST_F(PyPropertiesTest, CavgAveragesFromTheLayerTop) {
  EXPECT_NEAR(props.cavg(50.0, 0), (4.0 + 6.0) / 2.0, 1e-12);
  EXPECT_NEAR(props.cavg(150.0, 1), (12.0 + 14.0) / 2.0, 1e-12);
  EXPECT_NEAR(props.cavg(100.0 + 1e-6, 1), props.c(100.0 + 1e-6), 1e-12);
}

// Past the table this is a warning, not a stop: layer 1's end values 12 and 16 average to 14.
TEST_F(PyPropertiesTest, CavgBeyondTheTableWarnsAndUsesTheLayerEnds) {
  EXPECT_NEAR(props.cavg(260.0, 1), 14.0, 1e-12);
  EXPECT_EQ(report.str(),
            "          THE VALUE OF X = 0.26E+03IS BEYOND THE EXTENT OF THE/\n"
            "          INPUT CURVE FOR STRENGTH\n");
}

}  // namespace
}  // namespace korvex::soil
