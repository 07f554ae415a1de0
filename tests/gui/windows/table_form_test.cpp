// The table window driven through its widgets: typing, Enter, the row
// buttons, choice lists, sub-table buttons, copy and paste, locale numbers.
#include "korvex/windows/table_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "korvex/project/project_tables.h"
#include "korvex/tables/grid_table.h"
#include "korvex/windows/table_model.h"
#include "test_window_host.h"
#include "typing.h"

using korvex::tables::TGridTable;
using korvex::ui::TableModel;
using korvex::ui::TTableForm;
using korvex::ui::test::TestWindowHost;
using korvex::ui::test::Type;

namespace {

const QString kShots = QStringLiteral("/tmp/shots-ui-tables");

QPushButton* Button(const TTableForm& form, const char* name) {
  return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

QModelIndex Cell(const TTableForm& form, int row, int column) {
  return form.Grid()->model()->index(row, column);
}

QString Shown(const TTableForm& form, int row, int column) {
  return Cell(form, row, column).data().toString();
}

// Shows the table's window through the host and makes it active.
TTableForm* Open(TestWindowHost& host, TGridTable& table) {
  host.ShowTable(table);
  TTableForm* form = host.Window(table);
  if (form == nullptr) return nullptr;
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form)) return nullptr;
  return form;
}

void Save(QWidget& widget, const QString& name) {
  QDir().mkpath(kShots);
  QVERIFY(widget.grab().save(kShots + QLatin1Char('/') + name));
}

}  // namespace

class TableFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    QApplication::clipboard()->clear();
  }
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  void RowButtonsFollowTheLimits();
  void RowGroupsAreAddedInsertedAndDeletedTogether();
  void EnterMovesDownThenToTheNextTypedColumn();
  void RefusedEntryShowsItsMessageAndKeepsTheCell();
  void IntegerEntryIsCheckedWhileOpen();
  void HeaderShowsCaptionsWithUnitLabels();
  void SubTableButtonOpensItsWindow();
  void NewSoilTypeReplacesTheParameterTable();
  void DeletedLayerClosesItsParameterWindow();
  void ControlsMakeTheirRowCurrent();
  void HelpPictureBesideTheGrid();
  void WindowInsideAnMdiArea();
  void CopyAndPasteBlocks();
  void OverflowingEntryIsRefusedWithTheRange();
  void SoilCellsRefuseWhatNoSoilIs();
  void GermanDecimalComma();
  void Screenshots();
};

void TableFormTest::RowButtonsFollowTheLimits() {
  TestWindowHost host;
  // A parameter table: MinRows = MaxRows = 2, no row buttons.
  TGridTable& layers = host.Tables().SoilLayers();
  TGridTable* clay = layers.Cell(korvex::project::kLayerParametersColumn, 0).GetSubTable();
  QVERIFY(clay != nullptr);
  QCOMPARE(clay->MinRows(), 2);
  QCOMPARE(clay->MaxRows(), 2);
  TTableForm* params = Open(host, *clay);
  QVERIFY(params != nullptr);
  for (const char* name : {"AddRow", "InsertRow", "DeleteRow"}) {
    QVERIFY2(!Button(*params, name)->isVisible(), name);
  }

  // MaxRows 0: Add Row never disabled.
  TGridTable& dist = host.Tables().LongTermDistributedLoads();
  QCOMPARE(dist.MaxRows(), 0);
  TTableForm* form = Open(host, dist);
  QVERIFY(form != nullptr);
  QPushButton* add = Button(*form, "AddRow");
  QVERIFY(add->isVisible());
  QVERIFY(!Button(*form, "DeleteRow")->isEnabled());  // at MinRows
  for (int i = 0; i < 15; ++i) {
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(add->isEnabled());
    QVERIFY(Button(*form, "InsertRow")->isEnabled());
  }
  QCOMPARE(dist.RowCount(), 16);
  QCOMPARE(form->Grid()->model()->rowCount(), 16);
  // The window grew with the rows added, to ten visible rows.
  {
    QTableView* grid = form->Grid();
    QCoreApplication::processEvents();
    const int row = grid->verticalHeader()->defaultSectionSize();
    QCOMPARE(grid->viewport()->height() / row, 10);
    QCOMPARE((grid->sizeHint().height() - grid->horizontalHeader()->height()) / row, 10);
    Save(*form, QStringLiteral("long-term-loads-16-rows.png"));
  }
  QVERIFY(Button(*form, "DeleteRow")->isEnabled());

  // MaxRows 10: Add and Insert disabled at 10 rows, Delete enabled again
  // below; at MinRows Delete is disabled.
  TTableForm* soil = Open(host, layers);
  QVERIFY(soil != nullptr);
  QCOMPARE(layers.RowCount(), 1);
  QVERIFY(!Button(*soil, "DeleteRow")->isEnabled());
  for (int i = 0; i < 9; ++i) QTest::mouseClick(Button(*soil, "AddRow"), Qt::LeftButton);
  QCOMPARE(layers.RowCount(), 10);
  QVERIFY(!Button(*soil, "AddRow")->isEnabled());
  QVERIFY(!Button(*soil, "InsertRow")->isEnabled());
  QVERIFY(Button(*soil, "DeleteRow")->isEnabled());
  QTest::mouseClick(Button(*soil, "AddRow"), Qt::LeftButton);
  QCOMPARE(layers.RowCount(), 10);
  soil->Grid()->setCurrentIndex(Cell(*soil, 4, 1));
  QTest::mouseClick(Button(*soil, "DeleteRow"), Qt::LeftButton);
  QCOMPARE(layers.RowCount(), 9);
  QVERIFY(Button(*soil, "AddRow")->isEnabled());
  // Ten rows at most are visible; the window grew with the rows added.
  QVERIFY(soil->Grid()->sizeHint().height() >
          8 * soil->Grid()->verticalHeader()->defaultSectionSize());
  QVERIFY(host.dialogs.messages.empty());
  QVERIFY(host.Document().IsModified());
  QCOMPARE(host.Document().UndoText(), std::string("Delete Rows"));
}

void TableFormTest::RowGroupsAreAddedInsertedAndDeletedTogether() {
  TestWindowHost host;
  TGridTable& table = host.Tables().PYModificationFactors();  // MinRows 2, MaxRows 30
  table.SetRowGroup(2);
  table.SetRowCount(4);
  for (int r = 0; r < 4; ++r) table.Cell(0, r).SetReal(r + 1);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  auto depths = [&table] {
    std::vector<double> d;
    for (int r = 0; r < table.RowCount(); ++r)
      d.push_back(static_cast<double>(table.Cell(0, r).GetReal()));
    return d;
  };

  // Insert on row 4 (second group): two rows before row 3.
  form->Grid()->setCurrentIndex(Cell(*form, 3, 0));
  QTest::mouseClick(Button(*form, "InsertRow"), Qt::LeftButton);
  QCOMPARE(depths(), (std::vector<double>{1, 2, 0, 0, 3, 4}));
  QCOMPARE(form->Grid()->currentIndex().row(), 2);
  // Delete on row 2 (first group): rows 1 and 2 go.
  form->Grid()->setCurrentIndex(Cell(*form, 1, 1));
  QTest::mouseClick(Button(*form, "DeleteRow"), Qt::LeftButton);
  QCOMPARE(depths(), (std::vector<double>{0, 0, 3, 4}));
  // Add appends a whole group.
  QTest::mouseClick(Button(*form, "AddRow"), Qt::LeftButton);
  QCOMPARE(table.RowCount(), 6);
  QCOMPARE(form->Grid()->model()->rowCount(), 6);
  QCOMPARE(form->Grid()->currentIndex().row(), 4);
  // Down to MinRows: Delete disabled.
  QTest::mouseClick(Button(*form, "DeleteRow"), Qt::LeftButton);
  QTest::mouseClick(Button(*form, "DeleteRow"), Qt::LeftButton);
  QCOMPARE(table.RowCount(), 2);
  QVERIFY(!Button(*form, "DeleteRow")->isEnabled());

  // Without a current data row Insert Row says so.
  form->Grid()->setCurrentIndex(QModelIndex());
  QTest::mouseClick(Button(*form, "InsertRow"), Qt::LeftButton);
  QCOMPARE(host.dialogs.messages, (std::vector<std::string>{"Grid.Row not in valid range"}));
  QCOMPARE(host.dialogs.kinds, (std::vector<std::string>{"warning"}));
  QCOMPARE(table.RowCount(), 2);
}

void TableFormTest::EnterMovesDownThenToTheNextTypedColumn() {
  TestWindowHost host;
  // Start node, end node, mode (choice list), EI.
  TGridTable& table = host.Tables().WallStiffness();
  table.SetRowCount(2);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  QTableView* grid = form->Grid();

  Type(*form, 0, 0, QStringLiteral("3"));
  QCOMPARE(table.Cell(0, 0).GetInteger(), 3);
  QCOMPARE(grid->currentIndex(), Cell(*form, 1, 0));
  Type(*form, 1, 0, QStringLiteral("4"));
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 1));  // last row: next column
  Type(*form, 0, 1, QStringLiteral("10"));
  Type(*form, 1, 1, QStringLiteral("2*6"));  // an expression: its value
  QCOMPARE(table.Cell(1, 1).GetInteger(), 12);
  QCOMPARE(Shown(*form, 1, 1), QStringLiteral("12"));
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 3));  // the choice column is passed
  Type(*form, 0, 3, QStringLiteral("2.5e6"));
  Type(*form, 1, 3, QStringLiteral("3e6"));
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 0));  // last column: back to the first
  QCOMPARE(static_cast<double>(table.Cell(3, 0).GetReal()), 2.5e6);
  QCOMPARE(Shown(*form, 1, 3), QStringLiteral("3000000"));

  // Enter on a cell that is not being typed into moves on too.
  QTest::keyClick(grid, Qt::Key_Return);
  QCOMPARE(grid->currentIndex(), Cell(*form, 1, 0));
  QVERIFY(host.dialogs.messages.empty());
}

void TableFormTest::RefusedEntryShowsItsMessageAndKeepsTheCell() {
  TestWindowHost host;
  TGridTable& table = host.Tables().Tiebacks();
  table.SetRowCount(2);
  table.Cell(0, 0).SetReal(12.5);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  QTableView* grid = form->Grid();

  Type(*form, 0, 0, QStringLiteral("abc"));
  // The message names the cell and says what to do.
  QCOMPARE(host.dialogs.messages,
           (std::vector<std::string>{
               "Depth from Top of Wall (ft), row 1: Entry could not be evaluated:\ninvalid "
               "character(s) in expression\nCorrect the entry, or press Escape to keep the "
               "value the cell had."}));
  QCOMPARE(static_cast<double>(table.Cell(0, 0).GetReal()), 12.5);
  // The typed text waits in its cell for correction.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->text(), QStringLiteral("abc"));
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 0));

  // Leaving the cell with an arrow key commits; refused, the cell keeps the
  // focus and the text.
  QTest::keyClick(editor, Qt::Key_Down);
  QCoreApplication::processEvents();
  QCOMPARE(host.dialogs.messages.size(), std::size_t{2});
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 0));
  QCOMPARE(QApplication::focusWidget(), editor);
  // So does Tab, and a click on another cell.
  QTest::keyClick(editor, Qt::Key_Tab);
  QCoreApplication::processEvents();
  QCOMPARE(host.dialogs.messages.size(), std::size_t{3});
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(Cell(*form, 1, 2)).center());
  QCoreApplication::processEvents();
  QCOMPARE(host.dialogs.messages.size(), std::size_t{4});
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 0));
  QCOMPARE(QApplication::focusWidget(), editor);
  QCOMPARE(editor->text(), QStringLiteral("abc"));

  // So does a row button: nothing is added.
  QTest::mouseClick(Button(*form, "AddRow"), Qt::LeftButton);
  QCoreApplication::processEvents();
  QCOMPARE(table.RowCount(), 2);
  QCOMPARE(host.dialogs.messages.size(), std::size_t{5});
  QCOMPARE(QApplication::focusWidget(), editor);

  // Deactivation and close commit as well: refused, the window stays.
  QVERIFY(!form->CommitInput());
  QVERIFY(!form->close());
  QVERIFY(form->isVisible());
  QCOMPARE(host.dialogs.messages.size(), std::size_t{7});
  QVERIFY(table.WindowOpen());

  // Corrected (the whole text is selected, typing replaces it).
  QTest::keyClicks(editor, QStringLiteral("20/4"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(static_cast<double>(table.Cell(0, 0).GetReal()), 5.0);
  QCOMPARE(Shown(*form, 0, 0), QStringLiteral("5"));
  QCOMPARE(host.dialogs.messages.size(), std::size_t{7});
  QVERIFY(form->CommitInput());

  // Escape gives up a refused entry: the stored value stays.
  Type(*form, 0, 1, QStringLiteral("1/0+"));
  QCOMPARE(host.dialogs.messages.size(), std::size_t{8});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  QVERIFY(form->CommitInput());
  QCOMPARE(Shown(*form, 0, 1), QStringLiteral("0"));

  // An expression that cannot be computed is refused like an entry error
  // (it must not escape into the event loop).
  Type(*form, 1, 0, QStringLiteral("1/0"));
  QCOMPARE(host.dialogs.messages.back(),
           std::string("Depth from Top of Wall (ft), row 2: Floating point division by zero\n"
                       "Correct the entry, or press Escape to keep the value the cell had."));
  QCOMPARE(static_cast<double>(table.Cell(0, 1).GetReal()), 0.0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QCoreApplication::processEvents();

  QPointer<TTableForm> guard(form);
  QVERIFY(form->close());
  QVERIFY(!table.WindowOpen());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(guard.isNull());
}

void TableFormTest::IntegerEntryIsCheckedWhileOpen() {
  TestWindowHost host;
  TGridTable& table = host.Tables().WallStiffness();
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  QVERIFY(table.WindowOpen());
  Type(*form, 0, 0, QStringLiteral("2.5"));
  QCOMPARE(host.dialogs.messages,
           (std::vector<std::string>{"Start Node, row 1: Entry must be an integer.\nCorrect the "
                                     "entry, or press Escape to keep the value the cell had."}));
  QCOMPARE(table.Cell(0, 0).GetInteger(), 0);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCOMPARE(table.Cell(0, 0).GetInteger(), 7);
}

void TableFormTest::HeaderShowsCaptionsWithUnitLabels() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetTopLeft("Layer");
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  QCOMPARE(form->windowTitle(), QStringLiteral("Soil Layers"));
  const QAbstractItemModel* model = form->Grid()->model();
  QCOMPARE(model->columnCount(), 3);
  QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Soil Type"));
  QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
           QStringLiteral("Depth at Bottom\nof Layer (ft)"));
  QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
  QCOMPARE(form->Model()->TopLeft(), QStringLiteral("Layer"));
  layers.Cell(1, 0).SetReal(10);
  host.Document().SetUnitSystem(2);
  form->Refresh();
  QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
           QStringLiteral("Depth at Bottom\nof Layer (m)"));
  QCOMPARE(Shown(*form, 0, 1), QStringLiteral("3.048"));
  // Every column is at least as wide as its caption.
  const QFontMetrics fm(form->Grid()->font());
  QVERIFY(form->Grid()->columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("Depth at Bottom")));
  QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Comments"))->isVisible());
  QVERIFY(form->Grid()->verticalHeader()->width() >=
          fm.horizontalAdvance(QStringLiteral("Layer  ")));
  Save(*form, QStringLiteral("soil-layers-si-top-left.png"));

  TGridTable& surcharge = host.Tables().Surcharges();
  TTableForm* notes = Open(host, surcharge);
  QVERIFY(notes != nullptr);
  auto* comments = notes->findChild<QLabel*>(QStringLiteral("Comments"));
  QVERIFY(comments->isVisible());
  QCOMPARE(comments->text().toStdString(), surcharge.Comments());
}

void TableFormTest::SubTableButtonOpensItsWindow() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetRowCount(2);
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  auto* button = qobject_cast<QPushButton*>(form->Grid()->indexWidget(Cell(*form, 1, 2)));
  QVERIFY(button != nullptr);
  QCOMPARE(button->text(), QStringLiteral("2: Clay"));
  QTest::mouseClick(button, Qt::LeftButton);
  TGridTable* clay = layers.Cell(korvex::project::kLayerParametersColumn, 1).GetSubTable();
  QCOMPARE(host.shown.back(), clay);
  QCOMPARE(host.modal_shown.back(), false);
  TTableForm* params = host.Window(*clay);
  QVERIFY(params != nullptr);
  QVERIFY(params->isVisible());
  QCOMPARE(params->windowTitle(), QStringLiteral("Clay 2"));
  QCOMPARE(params->Grid()->model()->rowCount(), 2);
  QCOMPARE(params->Grid()->model()->headerData(0, Qt::Horizontal).toString(),
           QStringLiteral("Total\nUnit Weight (lbs/ft^3)"));
  // Values typed there reach the layer's own parameter table.
  params->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(params));
  Type(*params, 1, 1, QStringLiteral("1500"));
  // The cohesion is kept as the data file holds it (10.416667 lb/in^2).
  QCOMPARE(clay->Cell(1, 1).GetText(), std::string("1500"));
  QCOMPARE(clay->Cell(1, 1).GetReal(), static_cast<long double>(10.416667) * 144);
  QVERIFY(layers.IsChanged());
  // The host closes a table's window with the windows of its sub-tables.
  host.CloseTable(layers);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(host.Window(layers) == nullptr);
  QVERIFY(host.Window(*clay) == nullptr);
}

void TableFormTest::NewSoilTypeReplacesTheParameterTable() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetRowCount(3);
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  constexpr int kParams = korvex::project::kLayerParametersColumn;
  TGridTable* old = layers.Cell(kParams, 2).GetSubTable();
  old->Cell(0, 0).SetReal(110);
  host.ShowTable(*old);
  QPointer<TTableForm> old_window = host.Window(*old);
  QVERIFY(!old_window.isNull());
  QCOMPARE(old_window->windowTitle(), QStringLiteral("Clay 3"));

  // Soft clay to sand with the keyboard in layer 3's list: every step
  // replaces the parameter table.
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form));
  auto* combo = qobject_cast<QComboBox*>(form->Grid()->indexWidget(Cell(*form, 2, 0)));
  QVERIFY(combo != nullptr);
  QCOMPARE(combo->currentText(), QStringLiteral("Soft Clay"));
  QCOMPARE(combo->count(), 7);
  combo->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(combo, Qt::Key_Down);
  QCOMPARE(combo->currentText(), QStringLiteral("Sand"));
  QCOMPARE(layers.Cell(0, 2).GetInteger(), 4);
  TGridTable* sand = layers.Cell(kParams, 2).GetSubTable();
  QVERIFY(sand != nullptr);
  QCOMPARE(sand->Caption(), std::string("Sand"));
  QCOMPARE(sand->RowCount(), 2);
  QCOMPARE(static_cast<double>(sand->Cell(0, 0).GetReal()), 0.0);
  QCOMPARE(sand->WindowCaption(), std::string("Sand 3"));
  auto* button = qobject_cast<QPushButton*>(form->Grid()->indexWidget(Cell(*form, 2, 2)));
  QVERIFY(button != nullptr);
  QCOMPARE(button->text(), QStringLiteral("3: Sand"));
  // The other layers keep theirs.
  QCOMPARE(layers.Cell(kParams, 0).GetSubTable()->Caption(), std::string("Clay"));

  // The old table's window closed without touching its table.
  QTRY_VERIFY(old_window.isNull());
  QCOMPARE(host.gone.size(), std::size_t{1});
  QCOMPARE(host.gone.front(), old);

  // The new one opens from the button.
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(host.shown.back(), sand);
  QVERIFY(host.Window(*sand) != nullptr);
  QCOMPARE(host.Window(*sand)->windowTitle(), QStringLiteral("Sand 3"));
}

void TableFormTest::DeletedLayerClosesItsParameterWindow() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetRowCount(4);
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  TGridTable* second = layers.Cell(korvex::project::kLayerParametersColumn, 1).GetSubTable();
  TGridTable* fourth = layers.Cell(korvex::project::kLayerParametersColumn, 3).GetSubTable();
  host.ShowTable(*second);
  host.ShowTable(*fourth);
  QPointer<TTableForm> second_window = host.Window(*second);
  QPointer<TTableForm> fourth_window = host.Window(*fourth);
  form->Grid()->setCurrentIndex(Cell(*form, 1, 1));
  QTest::mouseClick(Button(*form, "DeleteRow"), Qt::LeftButton);
  QCOMPARE(layers.RowCount(), 3);
  QTRY_VERIFY(second_window.isNull());
  QVERIFY(!fourth_window.isNull());
  // Renumbered at once: the former fourth layer is the third.
  QCOMPARE(fourth_window->windowTitle(), QStringLiteral("Clay 3"));
  auto* button = qobject_cast<QPushButton*>(form->Grid()->indexWidget(Cell(*form, 2, 2)));
  QVERIFY(button != nullptr);
  QCOMPARE(button->text(), QStringLiteral("3: Clay"));
}

void TableFormTest::ControlsMakeTheirRowCurrent() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetRowCount(3);
  for (int r = 0; r < 3; ++r) layers.Cell(1, r).SetReal(10 * (r + 1));
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  QTableView* grid = form->Grid();
  QCOMPARE(grid->currentIndex(), Cell(*form, 0, 1));
  // Focus on the list of layer 3: its row is current, Delete Row takes it.
  auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(Cell(*form, 2, 0)));
  QVERIFY(combo != nullptr);
  combo->setFocus();
  QCOMPARE(grid->currentIndex(), Cell(*form, 2, 0));
  QTest::mouseClick(Button(*form, "DeleteRow"), Qt::LeftButton);
  QCOMPARE(layers.RowCount(), 2);
  QCOMPARE(static_cast<double>(layers.Cell(1, 1).GetReal()), 20.0);
  // Enter on a list moves down like on a typed cell.
  combo = qobject_cast<QComboBox*>(grid->indexWidget(Cell(*form, 0, 0)));
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(grid->currentIndex(), Cell(*form, 1, 0));
  QCOMPARE(layers.Cell(0, 0).GetInteger(), 1);
}

void TableFormTest::HelpPictureBesideTheGrid() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).drawRect(10, 10, 100, 60);
  const QString file = dir.filePath(QStringLiteral("distributed-load.png"));
  QVERIFY(image.save(file));

  TestWindowHost host;
  TGridTable& table = host.Tables().DistributedLoads();
  table.SetHelpPicture(file.toStdString());
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  auto* picture = form->findChild<QLabel*>(QStringLiteral("HelpPicture"));
  QVERIFY(picture->isVisible());
  QCOMPARE(picture->pixmap().size(), QSize(120, 80));
  // Beside the grid, not over it.
  QVERIFY(picture->geometry().left() >= form->Grid()->geometry().right());

  TTableForm* plain = Open(host, host.Tables().LongTermDistributedLoads());
  QVERIFY(plain != nullptr);
  QVERIFY(!plain->findChild<QLabel*>(QStringLiteral("HelpPicture"))->isVisible());
}

void TableFormTest::WindowInsideAnMdiArea() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  TGridTable* clay = layers.Cell(korvex::project::kLayerParametersColumn, 0).GetSubTable();
  QMdiArea area;
  area.resize(900, 600);
  auto* form = new TTableForm(*clay, host);
  QPointer<QMdiSubWindow> frame = area.addSubWindow(form);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  area.show();
  frame->show();
  QVERIFY(QTest::qWaitForWindowActive(&area));
  QCOMPARE(frame->windowTitle(), QStringLiteral("Clay 1"));

  // A refused entry keeps the sub-window open.
  form->Grid()->setFocus();
  Type(*form, 0, 0, QStringLiteral("1+"));
  QCOMPARE(host.dialogs.messages.size(), std::size_t{1});
  QVERIFY(!frame->close());
  QVERIFY(!frame.isNull());
  QVERIFY(frame->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QCoreApplication::processEvents();

  // A new soil type in the layer destroys the table: the sub-window goes.
  layers.Cell(0, 0).SetInteger(6);
  QTRY_VERIFY(frame.isNull());
  QVERIFY(area.subWindowList().isEmpty());
}

void TableFormTest::CopyAndPasteBlocks() {
  TestWindowHost host;
  TGridTable& table = host.Tables().PYModificationFactors();  // depth, p-multiplier, y-multiplier
  table.SetRowCount(4);
  // Rows (1.5, 2) and (0.5, 0.75) in the first two columns.
  table.Cell(0, 0).SetReal(1.5);
  table.Cell(1, 0).SetReal(2);
  table.Cell(0, 1).SetReal(0.5);
  table.Cell(1, 1).SetReal(0.75);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  QTableView* grid = form->Grid();

  grid->setCurrentIndex(Cell(*form, 0, 0));
  grid->selectionModel()->select(QItemSelection(Cell(*form, 0, 0), Cell(*form, 1, 1)),
                                 QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.5\t2\n0.5\t0.75"));

  // Pasted at row 3, column 2.
  grid->setCurrentIndex(Cell(*form, 2, 1));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(static_cast<double>(table.Cell(1, 2).GetReal()), 1.5);
  QCOMPARE(static_cast<double>(table.Cell(2, 2).GetReal()), 2.0);
  QCOMPARE(static_cast<double>(table.Cell(1, 3).GetReal()), 0.5);
  QCOMPARE(static_cast<double>(table.Cell(2, 3).GetReal()), 0.75);
  QCOMPARE(Shown(*form, 3, 2), QStringLiteral("0.75"));
  QVERIFY(host.dialogs.messages.empty());

  // A block below the last row adds rows (within MaxRows).
  QApplication::clipboard()->setText(QStringLiteral("7\r\n8\r\n9\r\n"));
  grid->setCurrentIndex(Cell(*form, 2, 0));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(table.RowCount(), 5);
  QCOMPARE(static_cast<double>(table.Cell(0, 4).GetReal()), 9.0);

  // A block is all or nothing: one bad value leaves every cell as it was,
  // with one message naming the cell.
  QApplication::clipboard()->setText(QStringLiteral("10\t20\nx\t40\n"));
  grid->setCurrentIndex(Cell(*form, 0, 0));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(host.dialogs.messages,
           (std::vector<std::string>{
               "Nothing was pasted: row 2, column \"Depth (ft)\" cannot take \"x\".\n"
               "Entry could not be evaluated:\ninvalid character(s) in expression"}));
  QCOMPARE(static_cast<double>(table.Cell(0, 0).GetReal()), 1.5);
  QCOMPARE(static_cast<double>(table.Cell(1, 0).GetReal()), 2.0);
  QCOMPARE(static_cast<double>(table.Cell(0, 1).GetReal()), 0.5);
  QCOMPARE(static_cast<double>(table.Cell(1, 1).GetReal()), 0.75);
  QCOMPARE(grid->currentIndex(), Cell(*form, 1, 0));

  // So is a block that would add rows: a negative depth in its last line
  // adds none and changes nothing.
  host.dialogs.messages.clear();
  QApplication::clipboard()->setText(QStringLiteral("11\t1\n12\t1\n13\t1\n-14\t1"));
  grid->setCurrentIndex(Cell(*form, 3, 0));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(host.dialogs.messages,
           (std::vector<std::string>{
               "Nothing was pasted: row 7, column \"Depth (ft)\" cannot take \"-14\".\n"
               "Entry must be between 0 and 1000."}));
  QCOMPARE(host.dialogs.kinds.back(), std::string("warning"));
  QCOMPARE(table.RowCount(), 5);
  QCOMPARE(static_cast<double>(table.Cell(0, 3).GetReal()), 8.0);
  QCOMPARE(static_cast<double>(table.Cell(0, 4).GetReal()), 9.0);
}

// A refused cell keeps its value; an overflowing number is refused with the
// range the column takes instead of being stored as a text no reader takes.
void TableFormTest::OverflowingEntryIsRefusedWithTheRange() {
  TestWindowHost host;
  TGridTable& table = host.Tables().WallStiffness();
  table.Cell(3, 0).SetReal(29e9);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  for (const char* typed : {"1e4000", "-5", "1e301", "1.1e15"}) {
    host.dialogs.messages.clear();
    Type(*form, 0, 3, QString::fromLatin1(typed));
    QCOMPARE(host.dialogs.messages,
             (std::vector<std::string>{
                 "Flexural Rigidity, EI (lbs-in^2), row 1: Entry must be between 0 and 1E15.\n"
                 "Correct the entry, or press Escape to keep the value the cell had."}));
    QCOMPARE(host.dialogs.kinds.back(), std::string("warning"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(static_cast<double>(table.Cell(3, 0).GetReal()), 29e9);
  }
  // 8 significant digits are kept, as the data file holds them.
  host.dialogs.messages.clear();
  Type(*form, 0, 3, QStringLiteral("1.234567891e9"));
  QVERIFY(host.dialogs.messages.empty());
  QCOMPARE(table.Cell(3, 0).GetReal(), static_cast<long double>(1.2345679e9));
}

// A soil's cells take what a soil can be: a cohesion of 1E300 (which the
// engine's curve file cannot hold) or a unit weight of a thousand is refused
// as typed, with the range of the unit system shown; the cell keeps its value.
void TableFormTest::SoilCellsRefuseWhatNoSoilIs() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  TGridTable& clay = *layers.Cell(2, 0).GetSubTable();  // layer 1: soft clay
  QCOMPARE(QString::fromStdString(clay.Caption()), QStringLiteral("Clay"));
  clay.Cell(1, 0).SetReal(1200);  // psf
  TTableForm* form = Open(host, clay);
  QVERIFY(form != nullptr);
  const struct {
    int column;
    const char* typed;
    const char* message;
  } refused[] = {
      {1, "1e300",
       "Cohesive Strength (lbs/ft^2), row 1: Entry must be between 0 and 100000.\nCorrect the "
       "entry, or press Escape to keep the value the cell had."},
      {1, "-5",
       "Cohesive Strength (lbs/ft^2), row 1: Entry must be between 0 and 100000.\nCorrect the "
       "entry, or press Escape to keep the value the cell had."},
      {0, "1000",
       "Total Unit Weight (lbs/ft^3), row 1: Entry must be between 0 and 300.\nCorrect the "
       "entry, or press Escape to keep the value the cell had."},
      {2, "2",
       "E50, row 1: Entry must be between 0 and 1.\nCorrect the entry, or press Escape "
       "to keep the value the cell had."},
  };
  for (const auto& r : refused) {
    host.dialogs.messages.clear();
    Type(*form, 0, r.column, QString::fromLatin1(r.typed));
    QCOMPARE(host.dialogs.messages, std::vector<std::string>{r.message});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
  }
  QCOMPARE(Shown(*form, 0, 1), QStringLiteral("1200"));
  QCOMPARE(static_cast<double>(clay.Cell(0, 0).GetReal()), 0.0);
  // Within the range it is taken.
  host.dialogs.messages.clear();
  Type(*form, 0, 1, QStringLiteral("2500"));
  QVERIFY(host.dialogs.messages.empty());
  QCOMPARE(Shown(*form, 0, 1), QStringLiteral("2500"));

  // SI has its own range, in kN/m^2.
  host.Document().SetUnitSystem(2);
  form->Refresh();
  host.dialogs.messages.clear();
  Type(*form, 1, 1, QStringLiteral("1e300"));
  QCOMPARE(host.dialogs.messages,
           std::vector<std::string>{
               "Cohesive Strength (kN/m^2), row 2: Entry must be between 0 and 5000.\nCorrect "
               "the entry, or press Escape to keep the value the cell had."});
}

void TableFormTest::GermanDecimalComma() {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TestWindowHost host;
  TGridTable& table = host.Tables().DistributedLoads();
  table.Cell(1, 0).SetReal(2.25);
  TTableForm* form = Open(host, table);
  QVERIFY(form != nullptr);
  QCOMPARE(Shown(*form, 0, 1), QStringLiteral("2,25"));
  Type(*form, 0, 0, QStringLiteral("1,5"));
  QCOMPARE(static_cast<double>(table.Cell(0, 0).GetReal()), 1.5);
  QCOMPARE(Shown(*form, 0, 0), QStringLiteral("1,5"));
  Type(*form, 1, 0, QStringLiteral("3*1,5"));
  QCOMPARE(static_cast<double>(table.Cell(0, 1).GetReal()), 4.5);
  // Copied in the user's form, pasted back the same.
  form->Grid()->setCurrentIndex(Cell(*form, 0, 0));
  QTest::keyClick(form->Grid(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1,5"));
  form->Grid()->setCurrentIndex(Cell(*form, 1, 1));
  QTest::keyClick(form->Grid(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(static_cast<double>(table.Cell(1, 1).GetReal()), 1.5);
  QVERIFY(host.dialogs.messages.empty());
}

void TableFormTest::Screenshots() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  layers.SetRowCount(4);
  const int types[] = {1, 4, 5, 7};
  const double depths[] = {10, 22.5, 30, 45};
  for (int r = 0; r < 4; ++r) {
    layers.Cell(0, r).SetInteger(types[r]);
    layers.Cell(1, r).SetReal(depths[r]);
  }
  TGridTable* sand = layers.Cell(korvex::project::kLayerParametersColumn, 1).GetSubTable();
  const double values[2][4] = {{115, 32, 90, 0}, {120, 34, 125, 0.3}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 4; ++c) sand->Cell(c, r).SetReal(values[r][c]);
  }
  TTableForm* form = Open(host, layers);
  QVERIFY(form != nullptr);
  form->resize(form->sizeHint());
  QCoreApplication::processEvents();
  // Nothing is cut off: every column fits the window's grid.
  int width = 0;
  for (int c = 0; c < 3; ++c) width += form->Grid()->columnWidth(c);
  QVERIFY(width <= form->Grid()->viewport()->width());
  Save(*form, QStringLiteral("soil-layers.png"));

  auto* button = qobject_cast<QPushButton*>(form->Grid()->indexWidget(Cell(*form, 1, 2)));
  QVERIFY(button != nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  TTableForm* params = host.Window(*sand);
  QVERIFY(params != nullptr);
  params->resize(params->sizeHint());
  QCoreApplication::processEvents();
  Save(*params, QStringLiteral("sand-parameters.png"));

  TGridTable& surcharge = host.Tables().Surcharges();
  surcharge.SetRowCount(3);
  surcharge.Cell(0, 1).SetInteger(3);
  TTableForm* loads = Open(host, surcharge);
  QVERIFY(loads != nullptr);
  loads->resize(loads->sizeHint());
  QCoreApplication::processEvents();
  Save(*loads, QStringLiteral("surcharge-loads.png"));
}

QTEST_MAIN(TableFormTest)
#include "table_form_test.moc"
