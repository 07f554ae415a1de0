/*
 * Dialog that turns staged construction on or off and sets the number of stages in the project
 * document. The checkbox and spin box are loaded from the document when the program shows the
 * dialog and whenever the document reports a stage or whole-document change. The constructor
 * registers the dialog as a document observer, and the destructor removes it. Ok writes the count
 * only when it differs, emits StageCountChanged and closes. A refused change keeps the dialog
 * open.
 */
#include "korvex/windows/staged_construction_dialog.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"

namespace korvex::ui {
namespace {

// The fewest stages a staged analysis may have; a count of 1 means unstaged.
constexpr int kMinStaged = 2;

}  // namespace

TDlgStagedConstruction::TDlgStagedConstruction(WindowHost& host, QWidget* parent)
    : QDialog(parent), host_(&host) {
  setWindowTitle(QStringLiteral("Staged Construction Options"));
  auto* layout = new QVBoxLayout(this);

  auto* note = new QLabel(
      QStringLiteral(
          "The staged-construction analysis does not trace the stress history of the soil and "
          "the wall from one stage to the next. Each stage is analysed with its own earth "
          "pressure, boundary conditions and p-y curves; the p-y curves are generated again for "
          "the excavation depth, the wall height and the water table of that stage. Interpreting "
          "the results of the stages is left to the engineer's judgement."),
      this);
  note->setObjectName(QStringLiteral("Note"));
  note->setWordWrap(true);
  note->setFrameShape(QFrame::StyledPanel);
  note->setMargin(6);
  note->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A width of sixty average characters keeps the word-wrapped note from being squeezed into a
  // narrow column.
  note->setMinimumWidth(note->fontMetrics().averageCharWidth() * 60);
  layout->addWidget(note);

  staged_ = new QCheckBox(QStringLiteral("Conduct &Staged-Construction Analysis"), this);
  staged_->setObjectName(QStringLiteral("StagedBox"));
  layout->addWidget(staged_);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  stages_ = new QSpinBox(this);
  stages_->setObjectName(QStringLiteral("StageCount"));
  // Until LoadFromProject runs, the range starts at 1 and the value at 2.
  stages_->setRange(1, project::kMaxStages);
  stages_->setValue(kMinStaged);
  auto* label =
      new QLabel(QStringLiteral("Enter the total number of stages (Max. = 5, Min =2)"), this);
  label->setBuddy(stages_);
  form->addRow(label, stages_);
  layout->addStretch(1);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons_);

  connect(staged_, &QCheckBox::clicked, this, &TDlgStagedConstruction::StagedClicked);
  connect(buttons_, &QDialogButtonBox::accepted, this, &TDlgStagedConstruction::Ok);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // host_ is kept so the destructor can unregister the dialog, so the host must outlive the
  // dialog.
  host.Document().AddObserver(this);
}

TDlgStagedConstruction::~TDlgStagedConstruction() {
  host_->Document().RemoveObserver(this);
}

void TDlgStagedConstruction::DocumentChanged(const project::DocumentChange& change) {
  using What = project::DocumentChange::What;
  // A stage or whole-document change reloads both controls; every other kind of change is ignored.
  if (change.what == What::kStage || change.what == What::kWhole) LoadFromProject();
}

void TDlgStagedConstruction::LoadFromProject() {
  const int count = host_->Document().Data().StageCount;
  // A count of 1 or less shows as unstaged. For example, a count of 3 checks the box and enables
  // the spin box at 3.
  const bool staged = count > 1;
  staged_->setChecked(staged);
  // While staged the arrows stay within 2 and 5; unstaged the field shows 1.
  stages_->setRange(staged ? kMinStaged : 1, project::kMaxStages);
  // The range is set before the value. Under an old range of 2 to max, a count of 1 would be
  // clamped up to 2.
  stages_->setValue(count);
  stages_->setEnabled(staged);
}

void TDlgStagedConstruction::StagedClicked(bool checked) {
  // Connected to clicked, not toggled, so the setChecked call in LoadFromProject does not come
  // here. Checking raises a value below 2 to 2; unchecking shows 1 and disables the field.
  if (checked) {
    stages_->setRange(kMinStaged, project::kMaxStages);
    if (stages_->value() < kMinStaged) stages_->setValue(kMinStaged);
    stages_->setEnabled(true);
  } else {
    stages_->setRange(1, project::kMaxStages);
    stages_->setValue(1);
    stages_->setEnabled(false);
  }
}

void TDlgStagedConstruction::Ok() {
  project::ProjectDocument& document = host_->Document();
  // An unchecked box always gives a count of 1, whatever the spin box holds.
  const int count = staged_->isChecked() ? stages_->value() : 1;
  try {
    // Only a real change reaches SetStageCount, so pressing Ok on the loaded values leaves the
    // document untouched, though the signal is still emitted.
    if (count != document.Data().StageCount) document.SetStageCount(count);
  } catch (const project::FieldError& e) {
    // Refused (a project with a long-term analysis has no stages): the
    // dialog stays for another choice or Cancel.
    host_->Dialogs().Warning(e.what());
    return;
  }
  emit StageCountChanged();
  accept();
}

void TDlgStagedConstruction::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window. Only a show by the program reloads, so choices still being made are kept.
  if (!event->spontaneous()) LoadFromProject();
}

}  // namespace korvex::ui
