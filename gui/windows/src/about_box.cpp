/*
 * Builds the modal About dialog: the program name in large bold type, its version, a word-wrapped
 * description of what the program analyses, and an Ok button that closes it.
 */
#include "korvex/windows/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace korvex::ui {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ") + QLatin1String(kProgramName));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* name = new QLabel(QLatin1String(kProgramName), this);
  name->setObjectName(QStringLiteral("ProgramName"));
  QFont font = name->font();
  font.setBold(true);
  // The default point size is scaled by 1.6, so a 9 pt label font becomes 14.4 pt.
  font.setPointSizeF(font.pointSizeF() * 1.6);
  name->setFont(font);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);

  auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(kProgramVersion), this);
  version->setObjectName(QStringLiteral("Version"));
  version->setAlignment(Qt::AlignCenter);
  layout->addWidget(version);

  auto* description = new QLabel(
      QStringLiteral(
          "KORVEX 2015 analyses flexible retaining walls, sheet-pile and soldier-pile walls that "
          "stand as cantilevers or are held by tiebacks, as a beam-column on nonlinear soil "
          "springs (p-y curves). It computes the active earth pressure, generates the p-y curves "
          "of the soil layers, solves the wall for earth and water pressure, surcharges and "
          "concentrated loads, and reports deflection, bending moment, shear, soil reaction and "
          "tieback forces along the wall, for a single case, short-term and long-term cases or up "
          "to five construction stages."),
      this);
  description->setObjectName(QStringLiteral("Description"));
  description->setWordWrap(true);
  // A word-wrapped label does not insist on any width, so 60 average character widths keep the
  // description from being squeezed into a tall, narrow column.
  description->setMinimumWidth(description->fontMetrics().averageCharWidth() * 60);
  layout->addWidget(description);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  // The box holds only Ok, and its accepted signal ends the dialog through QDialog::accept.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace korvex::ui
