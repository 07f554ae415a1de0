#pragma once
// TestWindowHost: a WindowHost for widget tests. It holds the project's
// tables (made from the definition file beside the executables,
// KORVEX_BIN_DIR/project_tables.ktd) and a new project document (with its own
// undo history), shows table windows
// as plain top-level TTableForms, records which tables were shown, closed
// and destroyed, and answers every message box through RecordingDialogs.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/tables/grid_table.h"
#include "korvex/tables/table_column.h"
#include "korvex/windows/table_form.h"
#include "korvex/windows/window_host.h"
#include "recording_dialogs.h"

namespace korvex::ui::test {

class TestWindowHost final : public WindowHost {
 public:
  TestWindowHost()
      : tables_(project::ProjectTables::FromFile(DefinitionFile())), document_(*tables_) {}
  ~TestWindowHost() override {
    for (auto& [table, window] : windows_) delete window.data();
  }
  TestWindowHost(const TestWindowHost&) = delete;
  TestWindowHost& operator=(const TestWindowHost&) = delete;

  static std::string DefinitionFile() {
    const QByteArray dir = qgetenv("KORVEX_BIN_DIR");
    return (dir.isEmpty() ? std::string(".") : dir.toStdString()) + "/project_tables.ktd";
  }

  project::ProjectTables& Tables() const { return *tables_; }

  const project::TProgramData& Project() const override { return document_.Data(); }
  project::ProjectDocument& Document() override { return document_; }

  // Sets the project up for a test as a file would have it: an edit through
  // the document, then a cleared history (nothing to undo, not modified).
  void SetUp(const std::function<void(project::TProgramData&)>& change) {
    document_.Edit("Set-up", change);
    document_.GetHistory().Clear();
  }
  project::UserDialogs& Dialogs() override { return dialogs; }

  void ShowTable(tables::TGridTable& table, bool modal = false) override {
    shown.push_back(&table);
    modal_shown.push_back(modal);
    TTableForm* form = Window(table);
    if (form == nullptr) {
      form = new TTableForm(table, *this);
      form->setAttribute(Qt::WA_DeleteOnClose);
      tables::TGridTable* key = &table;
      QObject::connect(form, &TTableForm::TableGone, [this, key] {
        gone.push_back(key);
        windows_.erase(key);
      });
      QObject::connect(form, &TTableForm::Closed, [this, key] { windows_.erase(key); });
      windows_[key] = form;
    }
    form->show();
    form->raise();
    form->activateWindow();
  }

  void CloseTable(tables::TGridTable& table) override {
    closed.push_back(&table);
    if (TTableForm* form = Window(table)) form->close();
    for (int c = 0; c < table.ColumnCount(); ++c) {
      auto* column = dynamic_cast<tables::TTableColumn*>(&table.Column(c));
      if (column == nullptr) continue;
      for (int r = 0; r < column->RowCount(); ++r) {
        if (tables::TGridTable* sub = column->GetSubTable(r)) CloseTable(*sub);
      }
    }
  }

  QString EditorPath() const override { return editor_path; }
  void SetEditorPath(const QString& path) override { editor_path = path; }

  // The open window of a table, or nullptr.
  TTableForm* Window(const tables::TGridTable& table) const {
    const auto it = windows_.find(const_cast<tables::TGridTable*>(&table));
    return it == windows_.end() ? nullptr : it->second.data();
  }

  RecordingDialogs dialogs;
  std::vector<tables::TGridTable*> shown;
  std::vector<bool> modal_shown;
  std::vector<tables::TGridTable*> closed;
  std::vector<tables::TGridTable*> gone;  // tables destroyed while shown
  QString editor_path;

 private:
  std::unique_ptr<project::ProjectTables> tables_;
  project::ProjectDocument document_;
  std::map<tables::TGridTable*, QPointer<TTableForm>> windows_;
};

}  // namespace korvex::ui::test
