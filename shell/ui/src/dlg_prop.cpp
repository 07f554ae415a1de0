/*
 * Builds the wall properties dialog: the node count, a button that opens the wall section table,
 * and four length or tolerance fields. It loads and stores through the TChildDialog scheme, so
 * only edited fields are written back, and only the free height is converted between shown and
 * held units.
 */
#include "korvex/ui/dlg_prop.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "korvex/project/program_data.h"

namespace korvex::ui {

TDlgProp::TDlgProp(WindowHost& host, QWidget* parent) : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Wall Properties"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  layout->addLayout(form);

  // An integer-only field limited to 1..300.
  node_count_ = MakeField(QStringLiteral("&Increments (nodes)"));
  node_count_->setObjectName(QStringLiteral("NodeCount"));
  node_count_->SetIntegerOnly(true);
  node_count_->SetMinVal(1);
  node_count_->SetMaxVal(300);
  form->addRow(node_count_->EditLabel(), node_count_);

  section_ = new QPushButton(QStringLiteral("Enter Section Data"), this);
  section_->setObjectName(QStringLiteral("SectionButton"));
  section_->setAutoDefault(false);
  form->addRow(new QLabel(QStringLiteral("Wall Stiffness (EI)"), this), section_);
  // The section table opens as a table window of the host, not inside this dialog.
  connect(section_, &QPushButton::clicked, this,
          [this] { Host().ShowTable(Project().Tables().PileSect()); });

  increment_length_ = MakeField(QStringLiteral("Increment Length"), QStringLiteral("L"));
  increment_length_->setObjectName(QStringLiteral("IncrementLength"));
  increment_length_->SetMinVal(0);
  form->addRow(increment_length_->EditLabel(), increment_length_);

  free_height_ = MakeField(QStringLiteral("Free Height of Wall"), QStringLiteral("L2"));
  free_height_->setObjectName(QStringLiteral("FreeHeight"));
  form->addRow(free_height_->EditLabel(), free_height_);

  max_deflection_ =
      MakeField(QStringLiteral("Maximum Allowable Deflection for computation iteration"),
                QStringLiteral("L"));
  max_deflection_->setObjectName(QStringLiteral("MaxDeflection"));
  form->addRow(max_deflection_->EditLabel(), max_deflection_);
  // The hint is disabled only so it is drawn in the greyed text colour; its row has no label.
  auto* hint = new QLabel(QStringLiteral("(Approx.10% of the wall height)  "), this);
  hint->setEnabled(false);
  form->addRow(QString(), hint);

  closure_tolerance_ =
      MakeField(QStringLiteral("Deflection Closure Tolerance"), QStringLiteral("L"));
  closure_tolerance_->setObjectName(QStringLiteral("ClosureTolerance"));
  form->addRow(closure_tolerance_->EditLabel(), closure_tolerance_);
  layout->addStretch(1);
}

// FreeHeight is the same project value that the wall configuration dialog edits, and it is
// converted the same way.
void TDlgProp::LoadFromProject() {
  TChildDialog::LoadFromProject();
  const project::TProgramData& p = Project();
  ShowValue(*node_count_, p.NodeCount);
  ShowValue(*increment_length_, p.IncrementLength);
  ShowValue(*free_height_, p.FreeHeight / HeldPerShownLength());
  ShowValue(*max_deflection_, p.MaxDeflection);
  ShowValue(*closure_tolerance_, p.ClosureTolerance);
}

void TDlgProp::StoreToProject() {
  project::TProgramData& p = Project();
  // lround rounds to the nearest integer instead of truncating, so a parsed 299.9999 stores 300,
  // not 299.
  if (Edited(*node_count_)) p.NodeCount = static_cast<int>(std::lround(ValueOf(*node_count_)));
  if (Edited(*increment_length_)) p.IncrementLength = ValueOf(*increment_length_);
  if (Edited(*free_height_)) p.FreeHeight = ValueOf(*free_height_) * HeldPerShownLength();
  if (Edited(*max_deflection_)) p.MaxDeflection = ValueOf(*max_deflection_);
  if (Edited(*closure_tolerance_)) p.ClosureTolerance = ValueOf(*closure_tolerance_);
}

}  // namespace korvex::ui
