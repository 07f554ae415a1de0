// Every open window shows the project document at once, whoever changed it:
// a field stored in one dialog shows in the other dialogs, a cell typed in a
// table window shows in its chart, an undo or redo puts every window back,
// a unit switch and another stage reload the dialogs. Edits made in the
// windows are undone by the names the Edit menu gives them.
#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/grid_table_chart.h"
#include "korvex/tables/table_column.h"
#include "korvex/windows/data_edit.h"
#include "korvex/windows/table_chart_form.h"
#include "korvex/windows/table_form.h"
#include "korvex/windows/wall_configuration_dialog.h"
#include "korvex/windows/wall_properties_dialog.h"
#include "test_window_host.h"
#include "typing.h"

using korvex::project::DocumentChange;
using korvex::project::TProgramData;
using korvex::tables::TGridTable;
using korvex::tables::TGridTableChart;
using namespace korvex::ui;
using korvex::ui::test::Field;
using korvex::ui::test::ShowActive;
using korvex::ui::test::TestWindowHost;
using korvex::ui::test::Type;
using korvex::ui::test::TypeOnly;

namespace {

const QString kShots = QStringLiteral("/tmp/shots-ui-live");

// Every cell text the window's grid shows, row by row.
std::vector<QStringList> GridTexts(const TTableForm& form) {
  const QAbstractItemModel* model = form.Grid()->model();
  std::vector<QStringList> rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) texts << model->index(r, c).data().toString();
    rows.push_back(texts);
  }
  return rows;
}

// The pictures of several windows side by side in one file.
void ShootSideBySide(const std::vector<QWidget*>& windows, const QString& name) {
  std::vector<QPixmap> shots;
  int width = 0, height = 0;
  for (QWidget* w : windows) {
    shots.push_back(w->grab());
    width += shots.back().width() + 8;
    height = std::max(height, shots.back().height());
  }
  QPixmap all(width, height);
  all.fill(Qt::darkGray);
  QPainter painter(&all);
  int x = 0;
  for (const QPixmap& shot : shots) {
    painter.drawPixmap(x, 0, shot);
    x += shot.width() + 8;
  }
  painter.end();
  QDir().mkpath(kShots);
  QVERIFY(all.save(kShots + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The point table of the first moment-EI curve, three points of EI 5E6.
TGridTableChart& FirstMomentCurve(TestWindowHost& host) {
  TGridTable& curves = host.Tables().MEICurves();
  if (curves.RowCount() < 1) curves.SetRowCount(1);
  TGridTableChart* curve = nullptr;
  for (int c = 0; c < curves.ColumnCount() && curve == nullptr; ++c)
    if (dynamic_cast<korvex::tables::TTableColumn*>(&curves.Column(c)) != nullptr)
      curve = dynamic_cast<TGridTableChart*>(curves.Cell(c, 0).GetSubTable());
  if (curve == nullptr) qFatal("no moment-EI curve table");
  curve->SetRowCount(3);
  for (int r = 0; r < 3; ++r) {
    curve->Column(0).SetReal(r, 100.0 * r);
    curve->Column(1).SetReal(r, 5e6);
  }
  return *curve;
}

}  // namespace

class LiveWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void FieldStoredInOneDialogShowsInTheOther_data();
  void FieldStoredInOneDialogShowsInTheOther();
  void FieldBeingTypedStaysUnlessItChanged();
  void UnitsAndStagesReloadTheDialogs();
  void CellTypedInATableShowsInItsChart();
  void TableEditsAreUndoneByName_data();
  void TableEditsAreUndoneByName();
  void SoilTypeChangeUndoneGivesBackTheLayer();
  void PasteKeepsTheListsAndParameterTables();
};

void LiveWindowsTest::FieldStoredInOneDialogShowsInTheOther_data() {
  QTest::addColumn<bool>("from_configuration");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("held");  // inches
  QTest::newRow("Wall Configuration to Wall Properties") << true << "20" << 240.0;
  QTest::newRow("Wall Properties to Wall Configuration") << false << "12.5" << 150.0;
}

// The free height is shown by both dialogs: stored in one, the other shows
// it at once, and Undo and Redo take both back and forth.
void LiveWindowsTest::FieldStoredInOneDialogShowsInTheOther() {
  QFETCH(bool, from_configuration);
  QFETCH(QString, typed);
  QFETCH(double, held);
  TestWindowHost host;
  TDlgWallConfiguration csd(host);
  TDlgWallProperties prop(host);
  ShowActive(csd);
  ShowActive(prop);
  TChildDialog& from = from_configuration ? static_cast<TChildDialog&>(csd) : prop;
  TChildDialog& other = from_configuration ? static_cast<TChildDialog&>(prop) : csd;
  if (from_configuration) ShootSideBySide({&csd, &prop}, QStringLiteral("dialogs_before"));

  ShowActive(from);
  TypeOnly(Field(from, "FreeHeight"), typed);
  QVERIFY(from.CommitInput());
  QCOMPARE(host.Project().FreeHeight, held);
  QCOMPARE(Field(other, "FreeHeight")->text(), typed);
  if (from_configuration) ShootSideBySide({&csd, &prop}, QStringLiteral("dialogs_after"));

  QCOMPARE(host.Document().UndoText(), std::string("Free Height of Wall"));
  host.Document().Undo();
  QCOMPARE(host.Project().FreeHeight, 0.0);
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("0"));
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("0"));
  QCOMPARE(host.Document().RedoText(), std::string("Free Height of Wall"));
  host.Document().Redo();
  QCOMPARE(Field(csd, "FreeHeight")->text(), typed);
  QCOMPARE(Field(prop, "FreeHeight")->text(), typed);
  QVERIFY(host.dialogs.messages.empty());
}

// A change elsewhere leaves the entry the user is typing alone, unless it
// changed the very field being typed in.
void LiveWindowsTest::FieldBeingTypedStaysUnlessItChanged() {
  TestWindowHost host;
  TDlgWallConfiguration csd(host);
  TDlgWallProperties prop(host);
  ShowActive(csd);
  TypeOnly(Field(csd, "FreeHeight"), QStringLiteral("20"));
  QVERIFY(csd.CommitInput());

  // Typing the increment length in Wall Properties; meanwhile the free
  // height is undone.
  ShowActive(prop);
  TypeOnly(Field(prop, "IncrementLength"), QStringLiteral("6"));
  host.Document().Undo();
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("0"));
  QCOMPARE(Field(prop, "IncrementLength")->text(), QStringLiteral("6"));
  // An edit of the whole project keeps the pending entry too.
  DocumentChange whole;
  host.Document().Edit(
      "Wall", [](TProgramData& p) { p.FreeHeight = 360; }, whole);
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("30"));
  QCOMPARE(Field(prop, "IncrementLength")->text(), QStringLiteral("6"));
  QCOMPARE(QApplication::focusWidget(), Field(prop, "IncrementLength"));
  // Committed, only the typed field is stored.
  QVERIFY(prop.CommitInput());
  QCOMPARE(host.Project().IncrementLength, 6.0);
  QCOMPARE(host.Project().FreeHeight, 360.0);
  QCOMPARE(host.Document().UndoText(), std::string("Increment Length"));

  // Typing the free height itself while it is undone: the field shows the
  // value the project holds now.
  TypeOnly(Field(prop, "FreeHeight"), QStringLiteral("45"));
  host.Document().Undo();  // the increment length
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("45"));
  host.Document().Undo();  // the whole-project edit: the free height
  QCOMPARE(Field(prop, "FreeHeight")->text(), QStringLiteral("0"));
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("0"));
  QVERIFY(host.dialogs.messages.empty());
}

// A unit switch reloads every field with its new unit label; showing
// another stage shows that stage's values.
void LiveWindowsTest::UnitsAndStagesReloadTheDialogs() {
  TestWindowHost host;
  TDlgWallConfiguration csd(host);
  ShowActive(csd);
  TypeOnly(Field(csd, "FreeHeight"), QStringLiteral("20"));
  QVERIFY(csd.CommitInput());

  host.Document().SetUnitSystem(2);
  QCOMPARE(Field(csd, "FreeHeight")->EditLabel()->text(),
           QStringLiteral("Free Heigh&t of Wall, H (m)"));
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("6.096"));
  host.Document().Undo();
  QCOMPARE(Field(csd, "FreeHeight")->EditLabel()->text(),
           QStringLiteral("Free Heigh&t of Wall, H (ft)"));
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("20"));

  host.Document().SetStageCount(2);
  host.Document().ShowStage(2);
  TypeOnly(Field(csd, "FreeHeight"), QStringLiteral("25"));
  QVERIFY(csd.CommitInput());
  host.Document().ShowStage(1);
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("20"));
  host.Document().ShowStage(2);
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("25"));
  // Undo shows the stage of the edit it undoes.
  host.Document().ShowStage(1);
  host.Document().Undo();
  QCOMPARE(host.Project().CurrentStage, 2);
  QCOMPARE(Field(csd, "FreeHeight")->text(), QStringLiteral("20"));
}

// The chart above a curve's points follows a typed cell, its undo and its
// redo; an undo is no typed value and brings no message about the points.
void LiveWindowsTest::CellTypedInATableShowsInItsChart() {
  TestWindowHost host;
  TGridTableChart& curve = FirstMomentCurve(host);
  TTableChartForm form(curve, host);
  ShowActive(form);
  QVERIFY(form.Chart() != nullptr);
  auto points = [&form] { return form.Chart()->Curve()->points(); };
  QCOMPARE(points()[2], QPointF(200, 5e6));
  QDir().mkpath(kShots);
  QVERIFY(form.grab().save(kShots + QStringLiteral("/curve_before.png")));

  Type(form, 2, 1, QStringLiteral("4e6"));
  QCOMPARE(points()[2], QPointF(200, 4e6));
  QCOMPARE(host.Document().UndoText(), std::string("Flexural rigidity, point 3 of curve 1"));
  QVERIFY(form.grab().save(kShots + QStringLiteral("/curve_after.png")));

  host.Document().Undo();
  QCOMPARE(points()[2], QPointF(200, 5e6));
  QCOMPARE(form.Grid()->model()->index(2, 1).data().toString(), QStringLiteral("5000000"));
  host.Document().Redo();
  QCOMPARE(points()[2], QPointF(200, 4e6));
  QTest::qWait(20);
  QVERIFY(host.dialogs.messages.empty());

  // A row added is one edit too, and undone the chart loses its point.
  QTest::mouseClick(form.findChild<QPushButton*>("AddRow"), Qt::LeftButton);
  QCOMPARE(points().size(), 4);
  QCOMPARE(host.Document().UndoText(), std::string("Insert Rows"));
  host.Document().Undo();
  QCOMPARE(points().size(), 3);
  QCOMPARE(form.Grid()->model()->rowCount(), 3);

  // A unit switch converts the points and names the axes anew.
  host.Document().SetUnitSystem(2);
  QCOMPARE(form.Chart()->LeftAxis()->titleText(), QStringLiteral("Flexural rigidity (kN-m^2)"));
  QVERIFY(std::abs(points()[2].y() - 4e6 * 0.0254 * 0.0254 * 0.0044482216152605) < 1e-3);
  host.Document().Undo();
  QCOMPARE(form.Chart()->LeftAxis()->titleText(), QStringLiteral("Flexural rigidity (lbs-in^2)"));
  QCOMPARE(points()[2], QPointF(200, 4e6));
}

enum class TableEdit { kTyped, kPaste, kAddRow, kInsertRow, kDeleteRow };
Q_DECLARE_METATYPE(TableEdit)

void LiveWindowsTest::TableEditsAreUndoneByName_data() {
  QTest::addColumn<TableEdit>("edit");
  QTest::addColumn<QString>("undo_text");
  QTest::newRow("typed cell") << TableEdit::kTyped << "Flexural Rigidity, EI, row 2";
  QTest::newRow("pasted block") << TableEdit::kPaste << "Paste";
  QTest::newRow("added row") << TableEdit::kAddRow << "Insert Rows";
  QTest::newRow("inserted row") << TableEdit::kInsertRow << "Insert Rows";
  QTest::newRow("deleted row") << TableEdit::kDeleteRow << "Delete Rows";
}

// Each edit of a table window is one edit of the document: Undo shows the
// table as before in the window, Redo as after.
void LiveWindowsTest::TableEditsAreUndoneByName() {
  QFETCH(TableEdit, edit);
  QFETCH(QString, undo_text);
  TestWindowHost host;
  TGridTable& section = host.Tables().WallStiffness();
  section.SetRowCount(2);
  for (int r = 0; r < 2; ++r) {
    section.Column(0).SetInteger(r, 10 * r);
    section.Column(1).SetInteger(r, 10 * r + 10);
    section.Column(3).SetReal(r, 1e9 * (r + 1));
  }
  host.ShowTable(section);
  TTableForm* form = host.Window(section);
  QVERIFY(form != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(form));
  const std::vector<QStringList> before = GridTexts(*form);
  QTableView* grid = form->Grid();
  switch (edit) {
    case TableEdit::kTyped:
      Type(*form, 1, 3, QStringLiteral("3e9"));
      break;
    case TableEdit::kPaste:
      // Two rows over the second and a new third; the mode lists keep theirs.
      QApplication::clipboard()->setText(QStringLiteral("11\t19\t2\t4e9\n20\t30\t2\t5e9\n"));
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(1, 0));
      QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(section.RowCount(), 3);
      QCOMPARE(section.Column(2).GetInteger(2), 1);
      break;
    case TableEdit::kAddRow:
      QTest::mouseClick(form->findChild<QPushButton*>("AddRow"), Qt::LeftButton);
      break;
    case TableEdit::kInsertRow:
      grid->setCurrentIndex(grid->model()->index(0, 3));
      QTest::mouseClick(form->findChild<QPushButton*>("InsertRow"), Qt::LeftButton);
      break;
    case TableEdit::kDeleteRow:
      grid->setCurrentIndex(grid->model()->index(0, 3));
      QTest::mouseClick(form->findChild<QPushButton*>("DeleteRow"), Qt::LeftButton);
      break;
  }
  const std::vector<QStringList> after = GridTexts(*form);
  QVERIFY(after != before);
  QCOMPARE(QString::fromStdString(host.Document().UndoText()), undo_text);
  host.Document().Undo();
  QCOMPARE(GridTexts(*form), before);
  QVERIFY(!host.Document().CanUndo());
  host.Document().Redo();
  QCOMPARE(GridTexts(*form), after);
  QVERIFY(host.dialogs.messages.empty());
}

// A new soil type replaces the layer's parameter table; undone, the layer
// is the soil it was, with its parameters, in the window and the table.
void LiveWindowsTest::SoilTypeChangeUndoneGivesBackTheLayer() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  constexpr int kParams = korvex::project::kLayerParametersColumn;
  layers.Cell(kParams, 0).GetSubTable()->Cell(0, 0).SetReal(110);
  host.ShowTable(layers);
  TTableForm* form = host.Window(layers);
  QVERIFY(form != nullptr && QTest::qWaitForWindowExposed(form));
  auto* combo =
      qobject_cast<QComboBox*>(form->Grid()->indexWidget(form->Grid()->model()->index(0, 0)));
  QVERIFY(combo != nullptr);
  combo->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(combo, Qt::Key_Down);
  QCOMPARE(layers.Cell(0, 0).GetInteger(), 4);
  QCOMPARE(layers.Cell(kParams, 0).GetSubTable()->Caption(), std::string("Sand"));
  // Three edits, one a step of the list.
  QCOMPARE(host.Document().UndoText().rfind("Soil", 0), std::size_t{0});
  for (int i = 0; i < 3; ++i) host.Document().Undo();
  QVERIFY(!host.Document().CanUndo());
  QCOMPARE(layers.Cell(0, 0).GetInteger(), 1);
  TGridTable* clay = layers.Cell(kParams, 0).GetSubTable();
  QCOMPARE(clay->Caption(), std::string("Clay"));
  QCOMPARE(static_cast<double>(clay->Cell(0, 0).GetReal()), 110.0);
  combo = qobject_cast<QComboBox*>(form->Grid()->indexWidget(form->Grid()->model()->index(0, 0)));
  QVERIFY(combo != nullptr);
  QCOMPARE(combo->currentText(), QStringLiteral("Soft Clay"));
  auto* button =
      qobject_cast<QPushButton*>(form->Grid()->indexWidget(form->Grid()->model()->index(0, 2)));
  QVERIFY(button != nullptr);
  QCOMPARE(button->text(), QStringLiteral("1: Clay"));
}

// A block pasted over the soil layers takes the depths; the soil type lists
// and the parameter tables keep theirs (a new layer its defaults), and one
// undo takes the whole block back.
void LiveWindowsTest::PasteKeepsTheListsAndParameterTables() {
  TestWindowHost host;
  TGridTable& layers = host.Tables().SoilLayers();
  constexpr int kParams = korvex::project::kLayerParametersColumn;
  layers.Cell(1, 0).SetReal(5);
  TGridTable* clay = layers.Cell(kParams, 0).GetSubTable();
  clay->Cell(0, 0).SetReal(110);
  host.ShowTable(layers);
  TTableForm* form = host.Window(layers);
  QVERIFY(form != nullptr && QTest::qWaitForWindowExposed(form));
  const std::vector<QStringList> before = GridTexts(*form);
  QTableView* grid = form->Grid();
  QApplication::clipboard()->setText(QStringLiteral("4\t10\tx\n7\t25\ty\n"));
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(host.dialogs.messages.empty());
  QCOMPARE(layers.RowCount(), 2);
  QCOMPARE(layers.Cell(0, 0).GetInteger(), 1);
  QCOMPARE(layers.Cell(0, 1).GetInteger(), 1);
  QCOMPARE(static_cast<double>(layers.Cell(1, 0).GetReal()), 10.0);
  QCOMPARE(static_cast<double>(layers.Cell(1, 1).GetReal()), 25.0);
  QCOMPARE(layers.Cell(kParams, 0).GetSubTable(), clay);
  QCOMPARE(static_cast<double>(clay->Cell(0, 0).GetReal()), 110.0);
  QCOMPARE(layers.Cell(kParams, 1).GetSubTable()->Caption(), std::string("Clay"));
  QCOMPARE(host.Document().UndoText(), std::string("Paste"));
  host.Document().Undo();
  QCOMPARE(layers.RowCount(), 1);
  QCOMPARE(GridTexts(*form), before);
  QCOMPARE(static_cast<double>(layers.Cell(kParams, 0).GetSubTable()->Cell(0, 0).GetReal()), 110.0);
}

QTEST_MAIN(LiveWindowsTest)
#include "live_windows_test.moc"
