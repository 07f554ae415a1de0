#pragma once
// TDlgSurcharge, "Additional Surcharge": a picture of the surcharge loads and
// the button that opens the surcharge table (Surcharges, stored as
// SurchargeTable).
//
// The inherited name of this dialog is TDlgRebar (it has nothing to do with
// reinforcement); the main window registers it under "TDlgRebar" and its
// menu command is "DataRebar". Those names stay as they are (window places
// and menus are stored under them); the code says TDlgSurcharge.
#include <QPushButton>

#include "korvex/windows/child_dialog.h"

namespace korvex::ui {

class TDlgSurcharge : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgSurcharge(WindowHost& host, QWidget* parent = nullptr);

 private:
  QPushButton* edit_;
};

}  // namespace korvex::ui
