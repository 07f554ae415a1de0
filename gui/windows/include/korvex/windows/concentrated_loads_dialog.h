#pragma once
// TDlgConcentratedLoads, "Concentrated Loads": the option ApplyConcentratedLoads and
// the button that opens the concentrated-load table (ConcentratedLoads, stored as BoundCond).
#include "korvex/windows/option_table_dialog.h"

namespace korvex::ui {

class TDlgConcentratedLoads : public TDlgOptionTable {
  Q_OBJECT

 public:
  explicit TDlgConcentratedLoads(WindowHost& host, QWidget* parent = nullptr);
};

}  // namespace korvex::ui
