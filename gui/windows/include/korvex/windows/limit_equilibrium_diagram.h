#pragma once
// The drawing of one problem's limit equilibrium: the net pressure on the
// wall at the theoretical embedment (towards the excavation to the right,
// filled red where it drives the wall and blue where the soil holds it),
// beside it the bending moment, with the excavation level, the change-over
// of a fixed-earth wall or the support of a free-earth wall, and the
// largest moment marked. One painter for the window, printing and pictures.
#include <QPainter>
#include <QRectF>
#include <QString>

#include "korvex/design/limit_equilibrium.h"

namespace korvex::ui {

class LimitEquilibriumDiagram {
 public:
  LimitEquilibriumDiagram() = default;
  LimitEquilibriumDiagram(design::ProblemLimitEquilibrium problem,
                          design::LimitEquilibriumUnits units);
  // Paints into `area`; a problem limit equilibrium does not apply to is
  // drawn as its reason.
  void paint(QPainter& p, const QRectF& area) const;
  bool Empty() const { return problem_.diagram.empty(); }

 private:
  design::ProblemLimitEquilibrium problem_;
  design::LimitEquilibriumUnits units_;
};

}  // namespace korvex::ui
