/*
 * Builds the wall configuration dialog: eight numeric fields in two forms on the left, the wall
 * pictures on the right, and italic notes under some fields. The constructor gives the labels of
 * both forms one common width and indents the lower form so it lines up with the fields in the
 * group box. LoadFromProject converts the held values to the shown units and records what each
 * field shows. StoreToProject converts back only the fields whose text has changed since then.
 */
#include "korvex/ui/dlg_csd.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/project/program_data.h"
#include "korvex/ui/dialog_pictures.h"

namespace korvex::ui {
namespace {

QLabel* Note(const QString& text, QWidget* parent) {
  // Line breaks of its own: a wrapping label in a form row gets too little
  // height.
  auto* note = new QLabel(text, parent);
  QFont font = note->font();
  font.setItalic(true);
  note->setFont(font);
  return note;
}

}  // namespace

TdlgCSD::TdlgCSD(WindowHost& host, QWidget* parent) : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Wall Configuration"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  // The field column gets all extra width (stretch 1); the picture column keeps its natural width.
  layout->addLayout(left, 1);

  auto* group = new QGroupBox(QStringLiteral("Wall Configuration"), this);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  left->addWidget(group);

  // MakeField sets bounds of ±1E300; each field narrows them here where needed, for example the
  // free height to ±1000000 and the backfill slope to -45..45.
  free_height_ = MakeField(QStringLiteral("&Free Height of Wall, H"), QStringLiteral("L2"));
  free_height_->setObjectName(QStringLiteral("FreeHeight"));
  free_height_->SetMinVal(-1000000);
  free_height_->SetMaxVal(1000000);
  form->addRow(free_height_->EditLabel(), free_height_);

  active_width_ = MakeField(QStringLiteral("&Width for Active Earth Press. Calculation, Wa"),
                            QStringLiteral("L"));
  active_width_->setObjectName(QStringLiteral("ActiveWidth"));
  active_width_->SetMinVal(0);
  active_width_->SetMaxVal(1200);
  form->addRow(active_width_->EditLabel(), active_width_);
  form->addRow(
      Note(QStringLiteral("Typically Wa is the center-to-center spacing of wall units."), group));

  py_width_ = MakeField(QStringLiteral("Width for Generating &p-y Soil Resistance, Wp"),
                        QStringLiteral("L"));
  py_width_->setObjectName(QStringLiteral("PYWidth"));
  py_width_->SetMinVal(0);
  py_width_->SetMaxVal(120);
  form->addRow(py_width_->EditLabel(), py_width_);
  form->addRow(Note(QStringLiteral("Typically Wp is the selected width (diameter) of each wall "
                                   "unit.\nWhen Wa<=3Wp, the multipliers of the soil resistance "
                                   "are computed\nas group reduction factors."),
                    group));

  water_backfill_ = MakeField(QStringLiteral("&Depth to the Water Table in backfill side, DWb"),
                              QStringLiteral("L2"));
  water_backfill_->setObjectName(QStringLiteral("WaterDepthBackfill"));
  form->addRow(water_backfill_->EditLabel(), water_backfill_);

  water_excavation_ = MakeField(QStringLiteral("&Depth to the Water Table in excavation side, DWe"),
                                QStringLiteral("L2"));
  water_excavation_->setObjectName(QStringLiteral("WaterDepthExcavation"));
  form->addRow(water_excavation_->EditLabel(), water_excavation_);

  auto* rest = new QFormLayout;
  rest->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  left->addLayout(rest);

  pressure_factor_ = MakeField(QStringLiteral("Modification Factor for Active Earth Pressure"));
  pressure_factor_->setObjectName(QStringLiteral("ActivePressureFactor"));
  // Only an upper bound is set; the lower bound stays at -1E300.
  pressure_factor_->SetMaxVal(1000);
  rest->addRow(pressure_factor_->EditLabel(), pressure_factor_);
  rest->addRow(
      Note(QStringLiteral("The factor multiplies the generated active earth pressure."), this));

  backfill_slope_ =
      MakeField(QStringLiteral("Slope of the backfill, Beta"), QStringLiteral("deg."));
  backfill_slope_->setObjectName(QStringLiteral("BackfillSlope"));
  backfill_slope_->SetMinVal(-45);
  backfill_slope_->SetMaxVal(45);
  rest->addRow(backfill_slope_->EditLabel(), backfill_slope_);

  surcharge_ = MakeField(QStringLiteral("Uniform Distributed Load at the top of backfill side "),
                         QStringLiteral("F/L2^2"));
  surcharge_->setObjectName(QStringLiteral("SurchargeAtTop"));
  rest->addRow(surcharge_->EditLabel(), surcharge_);
  left->addStretch(1);

  // One label column for both forms.
  int label_width = 0;
  // Two passes: the first finds the widest label size hint over both forms, and the second sets
  // every label's minimum width to it. Note rows added with a single widget span the whole row and
  // have no label item, so they are skipped.
  for (QFormLayout* f : {form, rest}) {
    for (int row = 0; row < f->rowCount(); ++row) {
      if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        label_width = std::max(label_width, item->widget()->sizeHint().width());
      }
    }
  }
  for (QFormLayout* f : {form, rest}) {
    for (int row = 0; row < f->rowCount(); ++row) {
      if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        item->widget()->setMinimumWidth(label_width);
      }
    }
  }
  // The group box's frame indents its form; the form below follows it.
  const int indent = group->contentsMargins().left() + form->contentsMargins().left();
  // Example: a group margin of 9 and a form margin of 9 give the lower form margins of 18 on the
  // left and the right.
  rest->setContentsMargins(indent, 0, indent, 0);

  auto* pictures = new QVBoxLayout;
  layout->addLayout(pictures);
  // The pictures sit in a column of their own, and its stretch keeps them at the top.
  pictures->addWidget(new TDialogPicture(TDialogPicture::Kind::kWallSection, this));
  pictures->addWidget(new TDialogPicture(TDialogPicture::Kind::kWallPlan, this));
  pictures->addStretch(1);
}

// The base call sets every field's unit system before the values are shown. Fields with units code
// L2 are divided by HeldPerShownLength, the surcharge is multiplied by ShownPerHeldPressure, and
// the other values are shown as held. Example: under unit system 1, a held free height of 240
// shows as 20.
void TdlgCSD::LoadFromProject() {
  TChildDialog::LoadFromProject();
  const project::TProgramData& p = Project();
  const double feet = HeldPerShownLength();
  ShowValue(*free_height_, p.FreeHeight / feet);
  ShowValue(*active_width_, p.ActiveWidth);
  ShowValue(*py_width_, p.PYWidth);
  ShowValue(*water_backfill_, p.WaterDepthBackfill / feet);
  ShowValue(*water_excavation_, p.WaterDepthExcavation / feet);
  ShowValue(*pressure_factor_, p.ActivePressureFactor);
  ShowValue(*backfill_slope_, p.BackfillSlope);
  ShowValue(*surcharge_, p.SurchargeAtTop * ShownPerHeldPressure());
}

// Each conversion is the inverse of the one in LoadFromProject. A field left untouched keeps the
// project's exact value rather than the rounded one shown. Example: a surcharge of 288 typed under
// unit system 1 is held as 2.
void TdlgCSD::StoreToProject() {
  project::TProgramData& p = Project();
  const double feet = HeldPerShownLength();
  if (Edited(*free_height_)) p.FreeHeight = ValueOf(*free_height_) * feet;
  if (Edited(*active_width_)) p.ActiveWidth = ValueOf(*active_width_);
  if (Edited(*py_width_)) p.PYWidth = ValueOf(*py_width_);
  if (Edited(*water_backfill_)) p.WaterDepthBackfill = ValueOf(*water_backfill_) * feet;
  if (Edited(*water_excavation_)) p.WaterDepthExcavation = ValueOf(*water_excavation_) * feet;
  if (Edited(*pressure_factor_)) p.ActivePressureFactor = ValueOf(*pressure_factor_);
  if (Edited(*backfill_slope_)) p.BackfillSlope = ValueOf(*backfill_slope_);
  if (Edited(*surcharge_)) p.SurchargeAtTop = ValueOf(*surcharge_) / ShownPerHeldPressure();
}

}  // namespace korvex::ui
