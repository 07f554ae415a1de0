#pragma once
// TDlgProp, "Wall Properties": increments, increment length, free height,
// the deflection limit and closure tolerance of the iteration, and the
// button that opens the wall-stiffness table (PileSect). The free height is
// held in inches in English and shown in feet.
#include <QPushButton>

#include "korvex/ui/child_dialog.h"
#include "korvex/ui/data_edit.h"

namespace korvex::ui {

class TDlgProp : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgProp(WindowHost& host, QWidget* parent = nullptr);
  void LoadFromProject() override;

 protected:
  void StoreToProject() override;

 private:
  TDataEdit* node_count_;
  QPushButton* section_;
  TDataEdit* increment_length_;
  TDataEdit* free_height_;
  TDataEdit* max_deflection_;
  TDataEdit* closure_tolerance_;
};

}  // namespace korvex::ui
