#pragma once
// Inside limit equilibrium: the problems of a data file as it needs them,
// and the net pressures of one problem at one factor.
#include <string>
#include <string_view>
#include <vector>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/soil/stage_input.h"

namespace korvex::design::le {

struct Support {
  enum Kind { Tieback, Spring, Restraint };
  Kind kind = Tieback;
  double depth = 0;    // engine length below the top of the wall
  double spacing = 0;  // tiebacks: engine length between tiebacks
  double angle = 0;    // tiebacks: degrees below the horizontal
  int number = 0;      // 1-based row of its table
  std::string Name() const;
};

// A load on the wall per unit width (divided by WA): a lateral force and a
// couple at a station's depth.
struct WallLoad {
  double depth = 0;
  double force = 0;   // towards the excavation
  double couple = 0;  // the engine's sign
};

struct Problem {
  int number = 0;
  std::string title;
  int unit_system = 1;
  int node_count = 0;
  double increment = 0;
  double free_height = 0;
  bool soil = false;  // records 11 to 14 present
  soil::StageInput stage;
  std::vector<Support> supports;
  // What keeps one-support limit equilibrium from applying, besides the
  // number of supports (a slope restraint, a spring spread over nodes).
  std::vector<std::string> other_supports;
  std::vector<WallLoad> loads;
  double tip() const { return node_count * increment; }
};

// Every problem of the text, in order; DesignError names the line.
std::vector<Problem> read_problems(std::string_view text);

// The factors of one evaluation.
struct Factors {
  double tan_phi = 1;    // tan phi' divided by this
  double cohesion = 1;   // c' divided by this
  double undrained = 1;  // su divided by this
  double passive = 1;    // passive pressure divided by this
  double surcharge = 1;  // surcharges multiplied by this
  double lowered = 0;    // the ground in front lowered by this (engine length)
};
Factors factors_of(const LimitEquilibriumSettings& s, double f, double lowered);

// The net pressure per unit width on the wall, positive towards the
// excavation, as a polyline in depth (a depth appears twice where the
// pressure jumps), from the top of the wall to `bottom`:
//   up:  the soil behind active, the soil in front passive;
//   low: the soil behind passive, the soil in front active (below a
//        fixed-earth wall's pivot).
class NetPressure {
 public:
  NetPressure(const Problem& p, const LimitEquilibriumSettings& s, const Factors& f, double bottom);

  double bottom() const { return z_.back(); }
  double front_ground() const { return front_; }
  // The pressure just above depth z (left limit).
  double up(double z) const;
  double low(double z) const;
  // Integrals of up from 0 to z: of q and of q z.
  double force(double z) const;
  double first_moment(double z) const;
  // The polyline of `up` from 0 to z (both ends included).
  std::vector<std::pair<double, double>> up_points(double z) const;
  std::vector<LayerCoefficient> coefficients() const { return coefficients_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::size_t segment(double z) const;
  std::vector<double> z_, up_, low_;
  std::vector<double> a0_, a1_;  // prefix integrals at the nodes
  double front_ = 0;
  std::vector<LayerCoefficient> coefficients_;
  std::vector<std::string> notes_;
};

}  // namespace korvex::design::le
