#pragma once
// TDlgSprings, "Lateral & Rotational Springs": the option ApplyLateralSprings
// and the button that opens the spring table (Springs, stored as SoilStrength).
#include "korvex/windows/option_table_dialog.h"

namespace korvex::ui {

class TDlgSprings : public TDlgOptionTable {
  Q_OBJECT

 public:
  explicit TDlgSprings(WindowHost& host, QWidget* parent = nullptr);
};

}  // namespace korvex::ui
