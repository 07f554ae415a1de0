#pragma once
// Choice of the curve depths of every p-y layer: the five of the profile,
// and between consecutive ones as many more as the interpolation of the
// engine needs to follow the layer's criterion within the tolerance, as far
// as the storage for curves allows.
#include <vector>

#include "korvex/soil/py_curve_depths.h"
#include "py_layer_curves.h"

namespace korvex::soil {

struct LayerCurvePlan {
  std::vector<double> depths;  // x ascending
  Departure five;              // worst departure with the five curves alone
  Departure remaining;         // worst departure with the curves chosen
  bool limited = false;        // the tolerance is not met for want of storage
};

struct CurvePlan {
  std::vector<LayerCurvePlan> layers;
  int curves = 0;  // generated curves in all
};

// `dry` is a run whose streams discard everything (its depths are replaced);
// `capacity` the number of generated curves the engine can store. When the
// refined set does not fit, layers keep their five curves where refinement
// matters least until it does, and what storage is left goes to those
// layers, the worst intervals first.
// A stop met on the way is thrown as engine::RunStop.
CurvePlan plan_curve_depths(const PyRun& dry, double tolerance, int capacity);

}  // namespace korvex::soil
