#pragma once
// TDlgRebar, "Additional Surcharge": a picture of the surcharge loads and the
// button that opens the surcharge table (SurchargeTable).
#include <QPushButton>

#include "korvex/ui/child_dialog.h"

namespace korvex::ui {

class TDlgRebar : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgRebar(WindowHost& host, QWidget* parent = nullptr);

 private:
  QPushButton* edit_;
};

}  // namespace korvex::ui
