/*
 * Builds two dialogs, surcharge and tieback, each as a picture above one centred button. The
 * button asks the host to show the matching project table: surcharges or tiebacks.
 */
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "korvex/project/program_data.h"
#include "korvex/windows/dialog_pictures.h"
#include "korvex/windows/surcharge_dialog.h"
#include "korvex/windows/tieback_dialog.h"

namespace korvex::ui {
namespace {

// A picture above a button that opens a table.
QPushButton* PictureAndButton(QWidget* dialog, TDialogPicture::Kind kind, const QString& text) {
  // The layout is installed on the dialog itself. The picture gets the stretch, so it takes any
  // spare height.
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new TDialogPicture(kind, dialog), 1);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  auto* button = new QPushButton(text, dialog);
  button->setObjectName(QStringLiteral("EditButton"));
  // Not auto-default, so the button does not become the default when focused and Enter does not
  // open the table.
  button->setAutoDefault(false);
  row->addStretch(1);
  row->addWidget(button);
  row->addStretch(1);
  return button;
}

}  // namespace

TDlgSurcharge::TDlgSurcharge(WindowHost& host, QWidget* parent) : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Additional Surcharge"));
  edit_ = PictureAndButton(this, TDialogPicture::Kind::kSurcharge,
                           QStringLiteral("Edit Surcharge &Loads"));
  connect(edit_, &QPushButton::clicked, this,
          [this] { Host().ShowTable(Project().Tables().Surcharges()); });
}

TDlgTieback::TDlgTieback(WindowHost& host, QWidget* parent) : TChildDialog(host, parent) {
  setWindowTitle(QStringLiteral("Tieback (Ground Anchor)"));
  edit_ =
      PictureAndButton(this, TDialogPicture::Kind::kTieback, QStringLiteral("Enter &Tieback data"));
  connect(edit_, &QPushButton::clicked, this,
          [this] { Host().ShowTable(Project().Tables().Tiebacks()); });
}

}  // namespace korvex::ui
