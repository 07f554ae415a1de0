/*
 * Shows a wall properties dialog whose fields are bound by name to project fields through
 * `BindField`, laid out in one form. One row is a button that opens the wall stiffness table
 * through the host. A greyed hint under the deflection limit suggests a typical value.
 */
#include "korvex/windows/wall_properties_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "korvex/project/program_data.h"

namespace korvex::ui {

TDlgWallProperties::TDlgWallProperties(WindowHost& host, QWidget* parent)
    : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Wall Properties"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  layout->addLayout(form);

  node_count_ = BindField("NodeCount", QStringLiteral("&Increments (nodes)"));
  form->addRow(node_count_->EditLabel(), node_count_);

  // Opens the project's wall stiffness table in the host's table window, rather than editing a
  // value here.
  section_ = new QPushButton(QStringLiteral("Enter Section Data"), this);
  section_->setObjectName(QStringLiteral("SectionButton"));
  // Keeps the button from becoming the default that Enter presses.
  section_->setAutoDefault(false);
  form->addRow(new QLabel(QStringLiteral("Wall Stiffness (EI)"), this), section_);
  connect(section_, &QPushButton::clicked, this,
          [this] { Host().ShowTable(Project().Tables().WallStiffness()); });

  increment_length_ = BindField("IncrementLength", QStringLiteral("Increment Length"));
  form->addRow(increment_length_->EditLabel(), increment_length_);

  free_height_ = BindField("FreeHeight", QStringLiteral("Free Height of Wall"));
  form->addRow(free_height_->EditLabel(), free_height_);

  max_deflection_ = BindField(
      "MaxDeflection", QStringLiteral("Maximum Allowable Deflection for computation iteration"));
  form->addRow(max_deflection_->EditLabel(), max_deflection_);
  auto* hint = new QLabel(QStringLiteral("(Approx.10% of the wall height)  "), this);
  // Disabled so it shows greyed as a hint.
  hint->setEnabled(false);
  // An empty label leaves the hint under the field column.
  form->addRow(QString(), hint);

  closure_tolerance_ =
      BindField("ClosureTolerance", QStringLiteral("Deflection Closure Tolerance"));
  form->addRow(closure_tolerance_->EditLabel(), closure_tolerance_);
  layout->addStretch(1);
}

}  // namespace korvex::ui
