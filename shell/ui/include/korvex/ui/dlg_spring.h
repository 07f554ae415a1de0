#pragma once
// TDlgSpring, "Lateral & Rotational Springs": the option ApplyLateralSprings
// and the button that opens the spring table (Springs, stored as SoilStrength).
#include "korvex/ui/option_table_dialog.h"

namespace korvex::ui {

class TDlgSpring : public TOptionTableDialog {
  Q_OBJECT

 public:
  explicit TDlgSpring(WindowHost& host, QWidget* parent = nullptr);
};

}  // namespace korvex::ui
