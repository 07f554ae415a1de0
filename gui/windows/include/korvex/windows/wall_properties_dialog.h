#pragma once
// TDlgWallProperties, "Wall Properties": increments, increment length, free height,
// the deflection limit and closure tolerance of the iteration, and the
// button that opens the wall-stiffness table (WallStiffness, stored as PileSect). The free height
// is held in inches in English and shown in feet. Every field is a field of the project's registry
// (korvex/project/project_fields.h).
#include <QPushButton>

#include "korvex/windows/child_dialog.h"
#include "korvex/windows/data_edit.h"

namespace korvex::ui {

class TDlgWallProperties : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgWallProperties(WindowHost& host, QWidget* parent = nullptr);

 private:
  TDataEdit* node_count_;
  QPushButton* section_;
  TDataEdit* increment_length_;
  TDataEdit* free_height_;
  TDataEdit* max_deflection_;
  TDataEdit* closure_tolerance_;
};

}  // namespace korvex::ui
