/*
 * Provides the four modal dialogs the plot window opens: the graph caption and where it sits, the
 * legend names shown in each line's colour, which lines are active, and the size and colour depth
 * of a saved picture. Each constructor builds its widgets and ends with the shared OK/Cancel box.
 * The caller reads the getters after exec() returns. The legend and active-line dialogs work on
 * their own copies of the vectors they are given, so the caller's data changes only when it reads
 * those copies back.
 */
#include "korvex/graphs/plot_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "korvex/project/user_dialogs.h"

namespace korvex::graphs {
namespace {

// Connects the box's accepted and rejected signals to the dialog's accept and reject, so exec()
// returns the matching result code. The box is parented to the dialog, so it is deleted along with
// it.
QDialogButtonBox* OkCancel(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

}  // namespace

TDlgGraphCaption::TDlgGraphCaption(const QString& title, bool on_top, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("Graph Caption"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Enter Graph Caption"), this);
  edit_ = new QLineEdit(title, this);
  label->setBuddy(edit_);
  layout->addWidget(label);
  layout->addWidget(edit_);
  auto* group = new QGroupBox(tr("Caption Location"), this);
  auto* radios = new QHBoxLayout(group);
  top_ = new QRadioButton(tr("Top"), group);
  bottom_ = new QRadioButton(tr("Bottom"), group);
  (on_top ? top_ : bottom_)->setChecked(true);
  radios->addWidget(top_);
  radios->addWidget(bottom_);
  layout->addWidget(group);
  layout->addWidget(OkCancel(this));
  // The minimum width is measured in the dialog's own font, about forty characters, so it scales
  // with the font instead of being a fixed pixel count.
  edit_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
}

QString TDlgGraphCaption::Title() const {
  return edit_->text();
}
bool TDlgGraphCaption::OnTop() const {
  return top_->isChecked();
}

// The colours vector may be shorter than names. SelectEntry recolours only the rows that have a
// colour.
TDlgLineNames::TDlgLineNames(const std::vector<QString>& names, const std::vector<QColor>& colours,
                             project::UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), names_(names), colours_(colours), dialogs_(dialogs) {
  setWindowTitle(tr("Legend"));
  setMinimumSize(195, 167);
  auto* layout = new QVBoxLayout(this);
  auto* select = new QLabel(tr("Select line to modify:"), this);
  list_ = new QListWidget(this);
  select->setBuddy(list_);
  for (const QString& n : names_) list_->addItem(n);
  auto* type = new QLabel(tr("Type new legend below:"), this);
  edit_ = new QLineEdit(this);
  type->setBuddy(edit_);
  layout->addWidget(select);
  layout->addWidget(list_, 1);
  layout->addWidget(type);
  layout->addWidget(edit_);
  auto* buttons = OkCancel(this);
  layout->addWidget(buttons);
  // StoreEdit must run first, while selected_ still holds the old row, so the typed text goes to
  // the entry it was typed for. SelectEntry then moves selected_ and loads the new row. In the
  // reverse order the old text would overwrite the newly selected name.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    StoreEdit();
    SelectEntry(row);
  });
  connect(edit_, &QLineEdit::editingFinished, this, &TDlgLineNames::StoreEdit);
  edit_->installEventFilter(this);
  // This connection comes after the OkCancel one, so accept() runs first and StoreEdit follows.
  // Text still sitting in the edit when OK is pressed therefore reaches names_ before the caller
  // reads the names.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { StoreEdit(); });
  // Setting row 0 emits currentRowChanged, which loads the first name and its colour into the
  // edit. With no names the list stays without a current row and the edit stays empty.
  if (!names_.empty()) list_->setCurrentRow(0);
}

// Returning true consumes the key press, so the dialog's default OK button never receives Enter
// from the edit. Every other event goes to the base filter.
bool TDlgLineNames::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the edit stores the text; it does not close the dialog.
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      StoreEdit();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A row outside names_ (−1 when the list has no current item) just empties the edit. Otherwise the
// name is shown in its line's colour, and a row past the end of colours keeps whatever text colour
// the palette already had.
void TDlgLineNames::SelectEntry(int row) {
  selected_ = row;
  if (row < 0 || row >= static_cast<int>(names_.size())) {
    edit_->clear();
    return;
  }
  edit_->setText(names_[static_cast<std::size_t>(row)]);
  QPalette pal = edit_->palette();
  if (row < static_cast<int>(colours_.size()))
    pal.setColor(QPalette::Text, colours_[static_cast<std::size_t>(row)]);
  edit_->setPalette(pal);
}

// An empty edit is refused with a warning and the stored name is put back, so no line can be left
// without a name. Otherwise names_ and the visible list item are updated together so they stay in
// step.
void TDlgLineNames::StoreEdit() {
  if (selected_ < 0 || selected_ >= static_cast<int>(names_.size())) return;
  const auto i = static_cast<std::size_t>(selected_);
  if (edit_->text().isEmpty()) {
    dialogs_.Warning("The line must have a name!");
    edit_->setText(names_[i]);
    return;
  }
  names_[i] = edit_->text();
  if (QListWidgetItem* item = list_->item(selected_)) item->setText(names_[i]);
}

// The flags are resized to the number of names. Missing entries become true (active) and surplus
// ones are dropped, so an empty flag vector marks every line active.
TDlgActiveLines::TDlgActiveLines(const std::vector<QString>& names, const std::vector<bool>& active,
                                 QWidget* parent)
    : QDialog(parent), names_(names), active_(active) {
  setWindowTitle(tr("Active Curves"));
  setMinimumSize(190, 234);
  active_.resize(names_.size(), true);
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A fixed-width font makes the " yes : " and " no  : " prefixes the same width, so the names
  // line up in one column.
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  list_->setFont(mono);
  layout->addWidget(list_, 1);
  auto* toggle = new QPushButton(tr("Activate/Deactivate Selected"), this);
  auto* all = new QPushButton(tr("Activate All"), this);
  auto* none = new QPushButton(tr("Deactivate All"), this);
  layout->addWidget(toggle);
  auto* row = new QHBoxLayout;
  row->addWidget(all);
  row->addWidget(none);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
  connect(toggle, &QPushButton::clicked, this, &TDlgActiveLines::ToggleSelected);
  connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ToggleSelected(); });
  Refresh();
}

// Each item's text carries its state, so the whole list is rebuilt from active_. The selection and
// current row are captured first and restored afterwards, which lets the user toggle the same rows
// repeatedly.
void TDlgActiveLines::Refresh() {
  const int current = list_->currentRow();
  // The list always holds exactly one item per name after a Refresh, so indexing this vector by
  // list row stays in range.
  std::vector<bool> selected(names_.size(), false);
  for (int i = 0; i < list_->count(); ++i)
    selected[static_cast<std::size_t>(i)] = list_->item(i)->isSelected();
  list_->clear();
  for (std::size_t i = 0; i < names_.size(); ++i) {
    list_->addItem(QString(active_[i] ? " yes : " : " no  : ") + "   " + names_[i]);
    list_->item(static_cast<int>(i))->setSelected(selected[i]);
  }
  if (current >= 0 && current < list_->count())
    list_->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Each selected line flips on its own. For example, selecting one "yes" line and one "no" line
// swaps both of them.
void TDlgActiveLines::ToggleSelected() {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected())
      active_[static_cast<std::size_t>(i)] = !active_[static_cast<std::size_t>(i)];
  Refresh();
}

void TDlgActiveLines::SetAll(bool on) {
  std::fill(active_.begin(), active_.end(), on);
  Refresh();
}

// The defaults are a 6 by 4 inch picture at the screen's resolution in 24-bit colour. The sizes
// are limited to 2–100 inches and the resolution to 10–2400 pixels per inch.
TDlgFormat::TDlgFormat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Save Attributes"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  height_ = new QDoubleSpinBox(this);
  height_->setRange(2, 100);
  height_->setDecimals(2);
  height_->setValue(4);
  width_ = new QDoubleSpinBox(this);
  width_->setRange(2, 100);
  width_->setDecimals(2);
  width_->setValue(6);
  ppi_ = new QSpinBox(this);
  ppi_->setRange(10, 2400);
  // The screen's resolution: the picture looks as the window does.
  ppi_->setValue(std::clamp(logicalDpiX(), 10, 2400));
  colors_ = new QComboBox(this);
  colors_->addItems({tr("Black and White"), tr("16 Colors"), tr("256 Colors"),
                     tr("High Color (16 bit)"), tr("True Color (24 bit)")});
  // Index 4 is the last entry, True Color. Colors() reports the index, not the text.
  colors_->setCurrentIndex(4);
  form->addRow(tr("&Height (in)"), height_);
  form->addRow(tr("&Width (in)"), width_);
  form->addRow(tr("&Pixels Per Inch"), ppi_);
  form->addRow(tr("&Colors"), colors_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this));
}

double TDlgFormat::HeightInches() const {
  return height_->value();
}
double TDlgFormat::WidthInches() const {
  return width_->value();
}
int TDlgFormat::PixelsPerInch() const {
  return ppi_->value();
}
// The index follows the list order: 0 black and white, 1 and 2 for 16 and 256 colours, 3 for
// 16-bit and 4 for 24-bit. TPlotForm::SaveBitmap maps these indices to image formats.
int TDlgFormat::Colors() const {
  return colors_->currentIndex();
}

}  // namespace korvex::graphs
