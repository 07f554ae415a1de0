/*
 * Shows a wall configuration dialog with seven fields, each bound to a named project field through
 * `BindField`. Five sit in a framed group and two in a form below it, with italic notes under some
 * rows. Both forms share one label width and one left indent, so their fields line up. The right
 * side holds a section picture and a plan picture.
 */
#include "korvex/windows/wall_configuration_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/windows/dialog_pictures.h"

namespace korvex::ui {
namespace {

// Notes break lines with "\n" in their text rather than word wrap.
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

TDlgWallConfiguration::TDlgWallConfiguration(WindowHost& host, QWidget* parent)
    : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Wall Configuration"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);

  auto* group = new QGroupBox(QStringLiteral("Wall Configuration"), this);
  auto* form = new QFormLayout(group);
  // Fields stretch to the width the form offers.
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  left->addWidget(group);

  // The first argument names the bound project field; "&" in the caption marks the Alt key letter.
  free_height_ = BindField("FreeHeight", QStringLiteral("Free Heigh&t of Wall, H"));
  form->addRow(free_height_->EditLabel(), free_height_);

  active_width_ =
      BindField("ActiveWidth", QStringLiteral("Width for &Active Earth Press. Calculation, Wa"));
  form->addRow(active_width_->EditLabel(), active_width_);
  form->addRow(
      Note(QStringLiteral("Typically Wa is the center-to-center spacing of wall units."), group));

  py_width_ = BindField("PYWidth", QStringLiteral("Width for Generating &p-y Soil Resistance, Wp"));
  form->addRow(py_width_->EditLabel(), py_width_);
  form->addRow(Note(QStringLiteral("Typically Wp is the selected width (diameter) of each wall "
                                   "unit.\nWhen Wa<=3Wp, the multipliers of the soil resistance "
                                   "are computed\nas group reduction factors."),
                    group));

  water_backfill_ = BindField("WaterDepthBackfill",
                              QStringLiteral("Depth to the Water Table in &backfill side, DWb"));
  form->addRow(water_backfill_->EditLabel(), water_backfill_);

  water_excavation_ = BindField(
      "WaterDepthExcavation", QStringLiteral("Depth to the Water Table in e&xcavation side, DWe"));
  form->addRow(water_excavation_->EditLabel(), water_excavation_);

  auto* rest = new QFormLayout;
  rest->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  left->addLayout(rest);

  pressure_factor_ = BindField("ActivePressureFactor",
                               QStringLiteral("&Modification Factor for Active Earth Pressure"));
  rest->addRow(pressure_factor_->EditLabel(), pressure_factor_);
  // Parented to the dialog, since this form is outside the group box.
  rest->addRow(
      Note(QStringLiteral("The factor multiplies the generated active earth pressure."), this));

  backfill_slope_ = BindField("BackfillSlope", QStringLiteral("S&lope of the backfill, Beta"));
  rest->addRow(backfill_slope_->EditLabel(), backfill_slope_);

  surcharge_ = BindField("SurchargeAtTop",
                         QStringLiteral("&Uniform Distributed Load at the top of backfill side "));
  rest->addRow(surcharge_->EditLabel(), surcharge_);
  left->addStretch(1);

  // One label column for both forms.
  int label_width = 0;
  // First pass: finds the widest label widget in either form.
  for (QFormLayout* f : {form, rest}) {
    for (int row = 0; row < f->rowCount(); ++row) {
      if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        label_width = std::max(label_width, item->widget()->sizeHint().width());
      }
    }
  }
  // Second pass: gives every label that width, so the field columns of both forms start at the
  // same x.
  for (QFormLayout* f : {form, rest}) {
    for (int row = 0; row < f->rowCount(); ++row) {
      if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        item->widget()->setMinimumWidth(label_width);
      }
    }
  }
  // The group box's frame indents its form; the form below follows it.
  const int indent = group->contentsMargins().left() + form->contentsMargins().left();
  rest->setContentsMargins(indent, 0, indent, 0);

  auto* pictures = new QVBoxLayout;
  layout->addLayout(pictures);
  // The pictures sit to the right of the forms.
  pictures->addWidget(new TDialogPicture(TDialogPicture::Kind::kWallSection, this));
  pictures->addWidget(new TDialogPicture(TDialogPicture::Kind::kWallPlan, this));
  pictures->addStretch(1);
}

}  // namespace korvex::ui
