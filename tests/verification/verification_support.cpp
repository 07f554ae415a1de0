#include "verification_support.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace korvex::verification {

std::string num(double v) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  s.precision(10);
  s << v;
  return s.str();
}

std::string control(int units, int nbc, int nsect, int npyset, int kpy, int nmei, int ntie) {
  return std::to_string(units) + " " + std::to_string(nbc) + "\t" + std::to_string(nsect) +
         "\t0\t0\t" + std::to_string(kpy) + " " + std::to_string(npyset) + " 1 " +
         std::to_string(nmei) + " " + std::to_string(ntie) + "\n";
}

std::string wall(int n, double h, double width) {
  return std::to_string(n) + " " + num(h) + "\t1000\t1e-09\t0\t" + num(width) + "\n";
}

engine::ProblemResult analyse_last(const std::string& data) {
  const engine::Analysis a = engine::analyse(data);
  if (!a.ok() || a.problems.empty()) return {};
  return a.problems.back();
}

Series series(std::string name, std::vector<double> x, std::vector<double> y, bool markers) {
  Series s;
  s.name = std::move(name);
  s.x = std::move(x);
  s.y = std::move(y);
  s.markers = markers;
  return s;
}

std::size_t station_at(const engine::ProblemResult& p, double z) {
  std::size_t best = 0;
  for (std::size_t k = 0; k < p.depth.size(); ++k)
    if (std::fabs(p.depth[k] - z) < std::fabs(p.depth[best] - z)) best = k;
  return best;
}

double at(const std::vector<double>& column, std::size_t station) {
  return station < column.size() ? column[station] : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace korvex::verification
