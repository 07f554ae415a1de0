#pragma once
// DialogTestHost: a WindowHost for the dialog tests. It owns the project's
// tables (made from the definition file the build copies beside the
// executables), the project document with its own undo history, recording
// message boxes, and records the table windows the dialogs ask to show or
// close.
#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "korvex/document/project_document.h"
#include "korvex/project/program_data.h"
#include "korvex/project/project_tables.h"
#include "korvex/windows/window_host.h"
#include "recording_dialogs.h"

namespace korvex::ui::test {

inline std::filesystem::path BinDir() {
  return std::filesystem::path(qgetenv("KORVEX_BIN_DIR").toStdString());
}

class DialogTestHost final : public WindowHost {
 public:
  DialogTestHost()
      : tables_(project::ProjectTables::FromFile(BinDir() / "project_tables.ktd")),
        document_(*tables_) {}

  const project::TProgramData& Project() const override { return document_.Data(); }
  project::ProjectDocument& Document() override { return document_; }

  // Sets the project up for a test as a file would have it: an edit through
  // the document, then a cleared history (nothing to undo, not modified).
  void SetUp(const std::function<void(project::TProgramData&)>& change) {
    document_.Edit("Set-up", change);
    document_.GetHistory().Clear();
  }
  project::UserDialogs& Dialogs() override { return dialogs; }
  void ShowTable(tables::TGridTable& table, bool /*modal*/) override { shown.push_back(&table); }
  void CloseTable(tables::TGridTable& table) override { closed.push_back(&table); }
  QString EditorPath() const override { return editor_path; }
  void SetEditorPath(const QString& path) override { editor_path = path; }

  RecordingDialogs dialogs;
  std::vector<tables::TGridTable*> shown;
  std::vector<tables::TGridTable*> closed;
  QString editor_path;

 private:
  std::unique_ptr<project::ProjectTables> tables_;
  project::ProjectDocument document_;
};

}  // namespace korvex::ui::test
