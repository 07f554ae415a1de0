#pragma once
// TDlgWallConfiguration, "Wall Configuration": free height, the two widths, the water
// depths on both sides, the active-pressure factor, the backfill slope and
// the uniform load on the backfill. In English the free height and water
// depths are held in inches and shown in feet, and the load is held per
// square inch and shown per square foot. Every field is a field of the
// project's registry (korvex/project/project_fields.h).
#include "korvex/windows/child_dialog.h"
#include "korvex/windows/data_edit.h"

namespace korvex::ui {

class TDlgWallConfiguration : public TChildDialog {
  Q_OBJECT

 public:
  explicit TDlgWallConfiguration(WindowHost& host, QWidget* parent = nullptr);

 private:
  TDataEdit* free_height_;
  TDataEdit* active_width_;
  TDataEdit* py_width_;
  TDataEdit* water_backfill_;
  TDataEdit* water_excavation_;
  TDataEdit* pressure_factor_;
  TDataEdit* backfill_slope_;
  TDataEdit* surcharge_;
};

}  // namespace korvex::ui
