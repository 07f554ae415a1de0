#pragma once
// TDlgTieback, "Tieback (Ground Anchor)": a picture of a tieback and the
// button that opens the tieback table (Tiebacks, stored as
// TiebackTable1).
#include <QPushButton>

#include "korvex/windows/child_dialog.h"

namespace korvex::ui {

class TDlgTieback : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgTieback(WindowHost& host, QWidget* parent = nullptr);

 private:
  QPushButton* edit_;
};

}  // namespace korvex::ui
