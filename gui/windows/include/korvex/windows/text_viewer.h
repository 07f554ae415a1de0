#pragma once
// TTextViewer: the built-in read-only window for the data file, the report
// and the iteration monitor when no text editor is set. Monospaced, with
// Find (Ctrl+F, F3 for the next match), Save As, Print (PDF when there is
// no printer) and Close.
#include <QByteArray>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QLineEdit;
class QLabel;

namespace korvex::ui {

// The engine's report as text: its lines copied from the data file (the
// title) in the file's encoding, its own phi (code page 437) as phi
// (korvex/library/text_encoding.h).
QString DecodeReportText(const QByteArray& bytes);

class TTextViewer : public QWidget {
  Q_OBJECT
 public:
  explicit TTextViewer(QWidget* parent = nullptr);

  // Reads the file; false (and the window left empty) when it cannot be read.
  bool LoadFile(const QString& path);
  const QString& FilePath() const noexcept { return path_; }
  QString Text() const;

  // Finds `text` after the cursor (wrapping to the top); true when found.
  bool FindNext(const QString& text);

 public slots:
  void ShowFind();
  void FindAgain();
  void SaveAs();
  void Print();

 private:
  QPlainTextEdit* edit_;
  QWidget* find_bar_;
  QLineEdit* find_text_;
  QLabel* find_status_;
  QString path_;
};

}  // namespace korvex::ui
