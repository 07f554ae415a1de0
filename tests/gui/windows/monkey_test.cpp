// A long random session loses nothing: a seeded "monkey" drives the main
// window through what a user does (typing valid, invalid and extreme text
// into cells and fields, adding, inserting and deleting rows, pasting blocks,
// toggling options, switching units and stages, saving, reopening and
// running, undoing and redoing). After every save the file must reopen, a
// second save must give the same bytes, and the engine must read it without
// an unreadable value. Every change of the project is an edit in the
// history, and after every undo or redo the file Save would write must be
// the one it wrote at that position of the history.
//
// KORVEX_MONKEY_SEED and KORVEX_MONKEY_ACTIONS choose the session (default:
// seed 5, 300 actions: it types an overflowing number and saves early);
// `make monkey SEED=... ACTIONS=...` runs a long one.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/engine/analysis.h"
#include "korvex/files/project_files.h"
#include "korvex/project/data_file_names.h"
#include "korvex/project/program_data.h"
#include "korvex/project/user_dialogs.h"
#include "korvex/windows/data_edit.h"
#include "korvex/windows/main_form.h"
#include "korvex/windows/table_form.h"
#include "korvex/windows/table_model.h"
#include "scratch_settings.h"

using korvex::ui::FileDialogAnswer;
using korvex::ui::FileDialogRequest;
using korvex::ui::TableModel;
using korvex::ui::TMainForm;
using korvex::ui::TTableForm;

using korvex::ui::test::BinDir;
using korvex::ui::test::ReadAll;
using korvex::ui::test::SourceDir;

namespace {

// Answers questions at random (Yes mostly, sometimes No or Cancel) and
// counts the messages.
class RandomDialogs final : public korvex::project::UserDialogs {
 public:
  // Shares the session's generator, so every question asked consumes a draw and shifts the actions
  // that follow.
  explicit RandomDialogs(std::mt19937_64& random) : random_(random) {}
  void Information(const std::string& text) override { Note(text); }
  void Warning(const std::string& text) override { Note(text); }
  // Only kNo gives false: Yes and Cancel both count as yes, so YesNo answers yes 8 times in 10.
  bool YesNo(const std::string& text) override {
    Note(text);
    return Pick() != korvex::project::Answer::kNo;
  }
  korvex::project::Answer YesNoCancel(const std::string& text) override {
    Note(text);
    return Pick();
  }
  // Holds at most five entries; Note drops the oldest when a sixth arrives.
  std::deque<std::string> last;  // the latest messages, for a failure report
  // Every message of any kind is counted, questions included.
  long count = 0;

 private:
  void Note(const std::string& text) {
    ++count;
    last.push_back(text);
    if (last.size() > 5) last.pop_front();
  }
  korvex::project::Answer Pick() {
    // A draw modulo 10: 0 to 6 gives Yes, 7 and 8 No, 9 Cancel, i.e. 70, 20 and 10 percent.
    const int r = static_cast<int>(random_() % 10);
    return r < 7   ? korvex::project::Answer::kYes
           : r < 9 ? korvex::project::Answer::kNo
                   : korvex::project::Answer::kCancel;
  }
  std::mt19937_64& random_;
};

// Holds references to the form, the dialogs and the generator, which must outlive it; each Step
// runs one weighted random action, then checks the history and any new save.
class Monkey {
 public:
  Monkey(TMainForm& form, RandomDialogs& dialogs, std::mt19937_64& random, const QString& dir)
      : form_(form), dialogs_(dialogs), random_(random), dir_(dir) {}

  // One random action; false with `failure` set when a check failed.
  bool Step(long index) {
    // Undo and redo come from a generator of their own, so the other
    // actions of a seed stay what they were.
    if (undo_random_() % 8 == 0) {
      // UndoOrRedo sets failure itself; it is prefixed here with the step index and the action
      // that came before.
      if (!UndoOrRedo()) {
        failure = QStringLiteral("after action %1 (%2): %3").arg(index).arg(last_action_, failure);
        return false;
      }
      QCoreApplication::processEvents();
    }
    // A draw of 0 to 99 picks the action by band width: 0 to 25 types into a cell (26 percent), 26
    // to 35 into a field (10), and so on down to 97 to 99 for a new project (3).
    const int kind = Int(0, 99);
    if (kind < 26) {
      TypeIntoCell();
    } else if (kind < 36) {
      TypeIntoField();
    } else if (kind < 44) {
      OpenWindow();
    } else if (kind < 52) {
      RowButton();
    } else if (kind < 58) {
      PasteBlock();
    } else if (kind < 62) {
      ChooseInCell();
    } else if (kind < 66) {
      SubTableButton();
    } else if (kind < 72) {
      ToggleOption();
    } else if (kind < 77) {
      SwitchUnits();
    } else if (kind < 81) {
      SwitchStage();
    } else if (kind < 87) {
      Save();
    } else if (kind < 90) {
      Reopen();
    } else if (kind < 92) {
      Run();
    } else if (kind < 95) {
      CloseWindow();
    } else if (kind < 97) {
      OpenExample();
    } else {
      NewProject();
    }
    // Windows closed with WA_DeleteOnClose go as in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Recording after every action means a project change that did not move the undo index is
    // caught in the step that made it.
    RememberPosition();
    // The count is checked every step, so the session stops at the first change made outside the
    // history.
    if (edits_outside_history != 0) {
      failure = QStringLiteral(
                    "after action %1 (%2): the project changed without an edit in the "
                    "history; Undo and Redo would lose the change")
                    .arg(index)
                    .arg(last_action_);
      return false;
    }
    // Runs after every step, but returns at once unless the saved file's bytes changed since the
    // last check.
    if (!CheckSaved()) {
      failure = QStringLiteral("after action %1 (%2): %3\nlast messages:\n")
                    .arg(index)
                    .arg(last_action_, failure);
      // The five latest messages are appended, since a refusal or warning often explains a failed
      // save.
      for (const auto& m : dialogs_.last) failure += QString::fromStdString(m) + "\n---\n";
      return false;
    }
    return true;
  }

  QString failure;
  long saves_checked = 0;
  long cells_typed = 0;
  long undos_checked = 0;
  long edits_outside_history = 0;  // changes made by a window without a command

 private:
  // Both bounds are inclusive: Int(1, 4) gives 1, 2, 3 or 4.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  template <class T>
  const T& Any(const std::vector<T>& v) {
    // A uniform index into v; each call consumes one draw of the session generator.
    return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

  // Valid, invalid and extreme texts, numbers written with ".".
  QString Text() {
    // Malformed, empty, and out-of-range texts (overflowing and underflowing exponents, huge
    // factorials, division by zero), mixed with ordinary numbers.
    static const std::vector<QString> odd = {"abc",
                                             "1+",
                                             "(2",
                                             "2)",
                                             "",
                                             "$G",
                                             "*2",
                                             "1e4000",
                                             "-1e309",
                                             "1e300",
                                             "-1e300",
                                             "1e301",
                                             "-5",
                                             "-0",
                                             "1e-400",
                                             "1e-320",
                                             "99999999999",
                                             "2147483648",
                                             "2^2000",
                                             "sqrt(-1)",
                                             "1/0",
                                             "ln0",
                                             "0",
                                             "3!",
                                             "170!",
                                             "2000!",
                                             "1.234567891234",
                                             "1/3",
                                             "pi",
                                             "$FF",
                                             "12*2.5",
                                             " 7 ",
                                             "1,5",
                                             "--3",
                                             "1e",
                                             "nan",
                                             "inf"};
    // One in four gives an odd text, one in four an integer from -5 to 300, and half a real in
    // [-1000, 1000) with 1 to 12 significant digits, e.g. 123.456 with 2 digits becomes "1.2e+02".
    switch (Int(0, 3)) {
      case 0:
        return Any(odd);
      case 1:
        return QString::number(Int(-5, 300));
      default: {
        std::uniform_real_distribution<double> d(-1000, 1000);
        return QString::number(d(random_), 'g', Int(1, 12));
      }
    }
  }

  // A random open table window (made the active one; a table is shown
  // first when none is open), or nullptr.
  TTableForm* SomeTable() {
    // One time in three a table is shown first even when tables are open, so new windows keep
    // appearing.
    if (Int(0, 2) == 0) ShowSomeTable();
    std::vector<QMdiSubWindow*> tables;
    for (QMdiSubWindow* w : form_.MdiArea()->subWindowList()) {
      auto* t = qobject_cast<TTableForm*>(w->widget());
      if (t != nullptr && t->HasTable()) tables.push_back(w);
    }
    // With no table window open, one is shown and the list rebuilt; it can still be empty, and
    // then the action does nothing.
    if (tables.empty()) {
      ShowSomeTable();
      for (QMdiSubWindow* w : form_.MdiArea()->subWindowList()) {
        auto* t = qobject_cast<TTableForm*>(w->widget());
        if (t != nullptr && t->HasTable()) tables.push_back(w);
      }
      if (tables.empty()) return nullptr;
    }
    QMdiSubWindow* w = Any(tables);
    form_.MdiArea()->setActiveSubWindow(w);
    auto* t = qobject_cast<TTableForm*>(w->widget());
    return t != nullptr && t->HasTable() ? t : nullptr;
  }
  // A random open window with numeric fields (made the active one).
  QWidget* SomeDialog() {
    std::vector<QMdiSubWindow*> dialogs;
    for (QMdiSubWindow* w : form_.MdiArea()->subWindowList()) {
      // A window counts when it holds at least one TDataEdit anywhere among its children.
      if (w->widget() != nullptr && !w->widget()->findChildren<korvex::ui::TDataEdit*>().isEmpty())
        dialogs.push_back(w);
    }
    // With no such window, one is opened instead, and nullptr makes the caller skip typing this
    // step.
    if (dialogs.empty()) {
      OpenWindow();
      return nullptr;
    }
    QMdiSubWindow* w = Any(dialogs);
    form_.MdiArea()->setActiveSubWindow(w);
    return w->widget();
  }

  void TypeIntoCell() {
    TTableForm* t = SomeTable();
    if (t == nullptr) return;
    QTableView* grid = t->Grid();
    TableModel* model = t->Model();
    // A table without rows or columns has no cell to type into.
    if (model->rowCount() == 0 || model->columnCount() == 0) return;
    const QModelIndex index =
        model->index(Int(0, model->rowCount() - 1), Int(0, model->columnCount() - 1));
    // Only text columns are typed into; choice columns are left to ChooseInCell.
    if (model->ColumnKind(index.column()) != TableModel::Kind::kText) return;
    const QString text = Text();
    last_action_ = "type \"" + text + "\" into a cell of " + t->windowTitle();
    grid->setFocus();
    grid->setCurrentIndex(index);
    grid->edit(index);
    // The delegate's editor is a QLineEdit under the viewport; if the cell opened none, nothing is
    // typed and the cell is not counted.
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    if (editor == nullptr) return;
    ++cells_typed;
    editor->setText(text);
    // Return commits the text to the model.
    QTest::keyClick(editor, Qt::Key_Return);
    // An editor still shown after Return is closed with Escape, so no open editor carries into the
    // next action.
    if (auto* still = grid->viewport()->findChild<QLineEdit*>(); still && still->isVisible())
      QTest::keyClick(still, Qt::Key_Escape);
  }

  void ChooseInCell() {
    TTableForm* t = SomeTable();
    if (t == nullptr) return;
    TableModel* model = t->Model();
    if (model->rowCount() == 0) return;
    for (int c = 0; c < model->columnCount(); ++c) {
      if (model->ColumnKind(c) != TableModel::Kind::kChoice) continue;
      // Choices are drawn from 1 up to the number of items.
      const int choice = Int(1, static_cast<int>(model->ChoiceItems(c).size()));
      last_action_ = QStringLiteral("choose %1 in %2").arg(choice).arg(t->windowTitle());
      // Written straight into the model with setData, not through an editor.
      model->setData(model->index(Int(0, model->rowCount() - 1), c), choice, Qt::EditRole);
      // Only the first choice column of the table is used.
      return;
    }
  }

  void TypeIntoField() {
    QWidget* w = SomeDialog();
    if (w == nullptr) return;
    const auto fields = w->findChildren<korvex::ui::TDataEdit*>();
    if (fields.isEmpty()) return;
    // The QList is copied into a vector so that Any can pick from it.
    korvex::ui::TDataEdit* field = Any(std::vector(fields.begin(), fields.end()));
    if (!field->isEnabled()) return;
    const QString text = Text();
    last_action_ = "type \"" + text + "\" into field " + field->objectName();
    field->setFocus();
    field->selectAll();
    field->setText(text);
    // setText does not emit textEdited, so it is emitted by hand to look like typing.
    emit field->textEdited(text);
    QTest::keyClick(field, Qt::Key_Return);
    // A refused value keeps its window in front (nothing else opens) until
    // it is corrected, as a user soon does.
    if (!field->HoldsAcceptableValue() && Int(0, 3) != 0) {
      field->setText(QStringLiteral("1"));
      emit field->textEdited(field->text());
      QTest::keyClick(field, Qt::Key_Return);
    }
  }

  void OpenWindow() {
    static const std::vector<const char*> dialogs = {
        "DataProp",      "DataCSD", "DataRebar", "DataBoundCond", "TiebackGroundAnchorData1",
        "DataSoilSpring"};
    // One time in four a named window is opened through its action; otherwise a table is shown.
    if (Int(0, 3) == 0) {
      const char* name = Any(dialogs);
      QAction* a = form_.Action(name);
      last_action_ = QStringLiteral("open %1").arg(name);
      // A missing or disabled action is skipped, though last_action_ still names it.
      if (a && a->isEnabled()) a->trigger();
      return;
    }
    ShowSomeTable();
  }

  // A table of the project, shown as its command shows it (not modal).
  void ShowSomeTable() {
    const auto& list = form_.Project().Tables().ProjectTableList();
    korvex::tables::TGridTable* table = Any(list);
    last_action_ = "show " + QString::fromStdString(table->Name());
    form_.ShowTable(*table);
  }

  void RowButton() {
    TTableForm* t = SomeTable();
    if (t == nullptr) return;
    static const std::vector<const char*> names = {"AddRow", "InsertRow", "DeleteRow"};
    const char* name = Any(names);
    auto* b = t->findChild<QPushButton*>(QString::fromLatin1(name));
    last_action_ = QStringLiteral("%1 in %2").arg(name, t->windowTitle());
    // A random row is made current first, so Insert and Delete act on that row.
    if (t->Grid()->model()->rowCount() > 0)
      t->Grid()->setCurrentIndex(
          t->Grid()->model()->index(Int(0, t->Grid()->model()->rowCount() - 1), 0));
    // A missing, hidden or disabled button is not clicked.
    if (b && b->isVisible() && b->isEnabled()) b->click();
  }

  void PasteBlock() {
    TTableForm* t = SomeTable();
    if (t == nullptr) return;
    QStringList lines;
    // Builds a block of 1 to 4 rows by 1 to 4 columns; one cell in four is a Text(), the rest
    // quarters from 0 to 125, e.g. 203 gives "50.75".
    const int rows = Int(1, 4), columns = Int(1, 4);
    for (int r = 0; r < rows; ++r) {
      QStringList cells;
      for (int c = 0; c < columns; ++c)
        cells << (Int(0, 3) == 0 ? Text() : QString::number(Int(0, 500) / 4.0));
      lines << cells.join('\t');
    }
    // Tabs separate cells and newlines separate rows in the clipboard text.
    QApplication::clipboard()->setText(lines.join('\n'));
    last_action_ = "paste " + lines.join(" | ") + " into " + t->windowTitle();
    QTableView* grid = t->Grid();
    if (grid->model()->rowCount() > 0 && grid->model()->columnCount() > 0)
      grid->setCurrentIndex(grid->model()->index(Int(0, grid->model()->rowCount() - 1),
                                                 Int(0, grid->model()->columnCount() - 1)));
    grid->setFocus();
    // The paste goes through Ctrl+V on the focused grid, starting at the current cell chosen
    // above.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  }

  void SubTableButton() {
    TTableForm* t = SomeTable();
    if (t == nullptr) return;
    // The buttons searched for are those placed inside the grid's viewport, within its cells.
    const auto buttons = t->Grid()->viewport()->findChildren<QPushButton*>();
    if (buttons.isEmpty()) return;
    QPushButton* b = Any(std::vector(buttons.begin(), buttons.end()));
    last_action_ = "sub-table button " + b->text();
    // Hidden buttons are not clicked.
    if (b->isVisible()) b->click();
  }

  void ToggleOption() {
    static const std::vector<const char*> names = {"OptionsKPYOP",
                                                   "OptionsConcentrate",
                                                   "ApplyTiebackGroundAnchor1",
                                                   "OptionsTipRes",
                                                   "OptionsPYCurves",
                                                   "OptionsLateralSpring",
                                                   "OptionsPYMod",
                                                   "OptionsSurcharge",
                                                   "OptionsEICurves",
                                                   "OptionsLong",
                                                   "OptionsPressureUser",
                                                   "OptionsPressureTriangular",
                                                   "OptionsPressureTrapezoidal"};
    const char* name = Any(names);
    last_action_ = QStringLiteral("option %1").arg(name);
    QAction* a = form_.Action(name);
    if (a && a->isEnabled()) a->trigger();
  }

  void SwitchUnits() {
    static const std::vector<const char*> names = {"OptionsEnglish", "OptionsSI",
                                                   "OptionsOtherUnits"};
    const char* name = Any(names);
    last_action_ = QStringLiteral("units %1").arg(name);
    QAction* a = form_.Action(name);
    if (a && a->isEnabled()) a->trigger();
  }

  void SwitchStage() {
    const QString name = QStringLiteral("Stage%1").arg(Int(1, 5));
    last_action_ = "switch to " + name;
    QAction* a = form_.Action(name);
    // The stage action must also be visible, not only enabled.
    if (a && a->isEnabled() && a->isVisible()) a->trigger();
  }

  // files_ is increased before use, so the first name is monkey1.kv5d in dir_, and each call gives
  // a new one.
  QString NewPath() { return dir_ + QStringLiteral("/monkey%1.kv5d").arg(++files_); }

  void Save() {
    last_action_ = "save";
    form_.SaveProjectFile();
  }

  void Reopen() {
    const QString path = QString::fromStdString(form_.Project().DataFileName);
    last_action_ = "reopen " + path;
    // Skipped when no file exists under the project's current name.
    if (QFile::exists(path)) form_.OpenFileByName(path);
  }

  void Run() {
    last_action_ = "run";
    form_.RunAnalysis();
    // The run is waited for before the step goes on to its checks.
    form_.WaitForRun();
  }

  void CloseWindow() {
    last_action_ = "close a window";
    // With no active window, nothing is closed.
    if (QMdiSubWindow* w = form_.MdiArea()->activeSubWindow()) w->close();
  }

  void OpenExample() {
    static const std::vector<QString> examples = {"cantilever-sheet-pile/cantilever.kv5d",
                                                  "tied-back-soldier-pile/soldier-pile.kv5d",
                                                  "three-stage-excavation/excavation.kv5d"};
    const QString& example = Any(examples);
    const QString copy = NewPath();
    // The copy gets a new session name and owner read and write permission, so later saves can
    // overwrite it.
    QFile::copy(SourceDir() + "/examples/" + example, copy);
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    last_action_ = "open a copy of " + example;
    form_.OpenFileByName(copy);
  }

  void NewProject() {
    last_action_ = "new project";
    form_.CreateNewProject();
  }

 public:
  // The file dialog answers a fresh file of the session folder (or Cancel).
  FileDialogAnswer FileDialog(const FileDialogRequest& request) {
    // One time in ten the dialog is cancelled with an empty path; the draws come from the session
    // generator, so they are part of the seed's sequence.
    FileDialogAnswer a;
    if (Int(0, 9) == 0) return a;  // Cancel
    // An open request answers the project's current data file; a save request answers a new name.
    if (!request.save) {
      a.path = QString::fromStdString(form_.Project().DataFileName);
      return a;
    }
    a.path = NewPath();
    return a;
  }

 private:
  // The data file as Save writes it now, at this position of the history.
  // A change that moved no position is a window that changed the project
  // without an edit (counted: the session fails on it).
  void RememberPosition() {
    const QUndoStack& stack = form_.UndoStack();
    const int position = stack.index();
    // The text Save would write now, read from the document without saving.
    const std::string text = form_.Document().DataText();
    // A different data object (after an open or a new project) or an empty stack starts a new
    // record, since older texts belong to another project.
    if (&form_.Document().Data() != data_ || stack.count() == 0) texts_.clear();
    data_ = &form_.Document().Data();
    // The same index as last time with a different text is a change made without a command: at
    // index 3 with text T recorded, a step that leaves index 3 holding text T2 is counted.
    if (position == position_ && texts_.count(position) != 0 && texts_[position] != text)
      ++edits_outside_history;
    // Positions above the last one are gone once an edit was pushed.
    texts_.erase(texts_.upper_bound(stack.count()), texts_.end());
    texts_[position] = text;
    position_ = position;
  }

  // Undo or redo, as the Edit menu does it (now and then several at once
  // from the history window); the project must be what it was at that
  // position.
  bool UndoOrRedo() {
    // Records the current position first, so coming back to it later can be compared.
    RememberPosition();
    QUndoStack& stack = form_.UndoStack();
    // A draw of 0 with a non-empty stack jumps through setIndex to a random position 0 to count; 1
    // and 3 undo; 2, and 0 on an empty stack, redo.
    const int kind = static_cast<int>(undo_random_() % 4);
    if (kind == 0 && stack.count() > 0) {
      // With 4 commands the draw is taken modulo 5, giving any of positions 0 to 4.
      const int to = static_cast<int>(undo_random_() % static_cast<unsigned>(stack.count() + 1));
      last_action_ = QStringLiteral("history window to %1 of %2").arg(to).arg(stack.count());
      stack.setIndex(to);
    } else if (kind % 2 == 1) {
      last_action_ = "undo " + form_.Action("EditUndo")->text();
      form_.Action("EditUndo")->trigger();
    } else {
      last_action_ = "redo " + form_.Action("EditRedo")->text();
      form_.Action("EditRedo")->trigger();
    }
    const int position = stack.index();
    const auto known = texts_.find(position);
    const std::string text = form_.Document().DataText();
    // position_ is updated here, so the RememberPosition that ends the step does not count this
    // move as a change outside the history.
    position_ = position;
    // Only positions already recorded are compared; a new one is just recorded.
    if (known != texts_.end()) {
      ++undos_checked;
      if (known->second != text) {
        failure = QStringLiteral("at history position %1 the data file differs:\n").arg(position) +
                  QString::fromStdString(known->second) + "\n--- now ---\n" +
                  QString::fromStdString(text);
        return false;
      }
    }
    texts_[position] = text;
    return true;
  }

  // After a save (the data file's bytes changed): the file reopens in a
  // project of its own, a second save gives the same bytes, and the engine
  // reads it without an unreadable value.
  bool CheckSaved() {
    const QString path = QString::fromStdString(form_.Project().DataFileName);
    const QByteArray saved = ReadAll(path);
    // Empty bytes, or the same path with the same bytes as the last check, mean there is no new
    // save to check.
    if (saved.isEmpty() || (path == checked_path_ && saved == checked_)) return true;
    checked_path_ = path;
    checked_ = saved;
    ++saves_checked;
    QDir copy_dir(dir_ + "/check");
    // The check folder is emptied and made again for each check, so no earlier copy is left in it.
    copy_dir.removeRecursively();
    QDir().mkpath(copy_dir.path());
    // The copy keeps the saved file's name, so FileVersionForPath gets the same file name.
    const QString copy = copy_dir.filePath(QFileInfo(path).fileName());
    QFile::copy(path, copy);
    // Fresh tables and a fresh project, kept apart from the form's.
    auto tables = korvex::ui::LoadProjectTables(BinDir().toStdString());
    korvex::project::TProgramData project(*tables);
    // A generator of its own with seed 0, so the check draws nothing from the session generator
    // and the actions of a seed stay the same.
    std::mt19937_64 quiet(0);
    RandomDialogs messages(quiet);
    std::string unread;
    try {
      korvex::project::OpenProject(project, copy.toStdString(),
                                   korvex::project::FileVersionForPath(copy.toStdString()),
                                   messages);
    } catch (const korvex::project::DataFileError& e) {
      unread = e.what();
    }
    // Any message while opening fails the check as much as a thrown error does; a thrown error's
    // text is reported first.
    if (!unread.empty() || messages.count != 0) {
      failure = "the saved file does not reopen: " + path + "\n" +
                QString::fromStdString(!unread.empty()         ? unread
                                       : messages.last.empty() ? std::string()
                                                               : messages.last.back());
      return false;
    }
    // Writes the reopened project back to the copy, which must then match the saved bytes exactly.
    korvex::project::SaveProject(project);
    if (ReadAll(copy) != saved) {
      failure = "a second save gives other bytes: " + path + "\n" + QString::fromUtf8(saved) +
                "\n--- second save ---\n" + QString::fromUtf8(ReadAll(copy));
      return false;
    }
    const korvex::engine::Analysis a = korvex::engine::analyse(saved.toStdString());
    // Only this message fails the check; other errors from the engine are accepted.
    if (a.error && a.error->message.find("UNREADABLE VALUE IN RECORD") != std::string::npos) {
      failure = "the engine cannot read a value: " + QString::fromStdString(a.error->message);
      return false;
    }
    return true;
  }

  TMainForm& form_;
  RandomDialogs& dialogs_;
  std::mt19937_64& random_;
  QString dir_;
  QString last_action_;
  QString checked_path_;
  QByteArray checked_;
  // Counts the names NewPath has handed out.
  int files_ = 0;
  // Seeded 11 in every session, apart from the session seed.
  std::mt19937_64 undo_random_{11};
  // Keyed by undo index: the text Save would write with that many commands applied.
  std::map<int, std::string> texts_;  // the data file at each history position
  // The undo index seen at the last record or undo.
  int position_ = 0;
  // Identity of the data object last seen; a different address marks a replaced project.
  const korvex::project::TProgramData* data_ = nullptr;
};

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void longRandomSession() {
    // The seed and the count come from the environment, with 5 and 300 as defaults.
    const unsigned long long seed = qEnvironmentVariable("KORVEX_MONKEY_SEED", "5").toULongLong();
    const long actions = qEnvironmentVariable("KORVEX_MONKEY_ACTIONS", "300").toLong();
    // The scratch settings and the work folder exist only for this test.
    QTemporaryDir scratch, work;
    korvex::ui::test::UseScratchSettings(scratch);
    std::mt19937_64 random(seed);
    // The dialogs share the session generator with the monkey.
    RandomDialogs dialogs(random);
    TMainForm form(korvex::ui::LoadProjectTables(BinDir().toStdString()));
    form.SetDialogs(&dialogs);
    form.SetProgramFolder(BinDir().toStdString());
    Monkey monkey(form, dialogs, random, work.path());
    form.SetFileDialog(
        [&monkey](QWidget*, const FileDialogRequest& r) { return monkey.FileDialog(r); });
    form.show();
    // The window is shown and exposed before the first action, as the focus and key clicks act on
    // visible widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QElapsedTimer clock;
    clock.start();
    // The loop stops at the first failed step; QFAIL leaves the test with the seed in the message.
    for (long i = 0; i < actions; ++i) {
      if (!monkey.Step(i))
        QFAIL(qPrintable(QStringLiteral("seed %1, ").arg(seed) + monkey.failure));
    }
    // At least one millisecond, so the rate below never divides by zero.
    const double seconds = static_cast<double>(std::max(clock.elapsed(), qint64{1})) / 1000.0;
    // Printed, not logged: QtTest stops logging after its warning limit.
    std::printf(
        "seed %llu: %ld actions in %.1f s (%.0f actions/s), %ld cells typed, %ld saves checked, "
        "%ld undo/redo positions checked, %ld edits outside the history, %ld messages\n",
        seed, actions, seconds, static_cast<double>(actions) / seconds, monkey.cells_typed,
        monkey.saves_checked, monkey.undos_checked, monkey.edits_outside_history, dialogs.count);
    std::fflush(stdout);
    // The dialogs are detached from the form before the end of the test.
    form.SetDialogs(nullptr);
    // The history is marked clean before the form is destroyed.
    form.Document().GetHistory().SetClean();
  }
};

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
