#pragma once
// TDlgConLoads, "Concentrated Loads": the option ApplyConcentratedLoads and
// the button that opens the concentrated-load table (ConcentratedLoads, stored as BoundCond).
#include "korvex/ui/option_table_dialog.h"

namespace korvex::ui {

class TDlgConLoads : public TOptionTableDialog {
  Q_OBJECT

 public:
  explicit TDlgConLoads(WindowHost& host, QWidget* parent = nullptr);
};

}  // namespace korvex::ui
