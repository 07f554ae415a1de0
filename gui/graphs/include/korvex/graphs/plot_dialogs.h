#pragma once
// The small dialogs of the graph window: the graph title, the legend texts,
// the active curves and the attributes of a saved picture.
#include <QColor>
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QRadioButton;
class QListWidget;
class QDoubleSpinBox;
class QSpinBox;
class QComboBox;

namespace korvex::project {
class UserDialogs;
}

namespace korvex::graphs {

// "Graph Caption": the title and whether it goes on top.
class TDlgGraphCaption : public QDialog {
  Q_OBJECT
 public:
  TDlgGraphCaption(const QString& title, bool on_top, QWidget* parent = nullptr);
  QString Title() const;
  bool OnTop() const;
  QLineEdit* TitleEdit() const { return edit_; }

 private:
  QLineEdit* edit_;
  QRadioButton* top_;
  QRadioButton* bottom_;
};

// "Legend": the name of every line, edited one at a time.
class TDlgLineNames : public QDialog {
  Q_OBJECT
 public:
  TDlgLineNames(const std::vector<QString>& names, const std::vector<QColor>& colours,
                project::UserDialogs& dialogs, QWidget* parent = nullptr);
  std::vector<QString> Names() const { return names_; }
  QListWidget* List() const { return list_; }
  QLineEdit* NameEdit() const { return edit_; }
  // Stores the edit's text into the selected entry ("The line must have a
  // name!" and the entry restored when it is empty).
  void StoreEdit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectEntry(int row);
  std::vector<QString> names_;
  std::vector<QColor> colours_;
  project::UserDialogs& dialogs_;
  QListWidget* list_;
  QLineEdit* edit_;
  int selected_ = -1;
};

// "Active Curves": which lines are listed, coloured and drawn.
class TDlgActiveLines : public QDialog {
  Q_OBJECT
 public:
  TDlgActiveLines(const std::vector<QString>& names, const std::vector<bool>& active,
                  QWidget* parent = nullptr);
  std::vector<bool> Active() const { return active_; }
  QListWidget* List() const { return list_; }
  void ToggleSelected();
  void SetAll(bool on);

 private:
  void Refresh();
  std::vector<QString> names_;
  std::vector<bool> active_;
  QListWidget* list_;
};

// "Save Attributes": size and resolution of a saved picture.
class TDlgFormat : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgFormat(QWidget* parent = nullptr);
  double HeightInches() const;
  double WidthInches() const;
  int PixelsPerInch() const;
  // 0 black and white, 1 16 colours, 2 256 colours, 3 high colour, 4 true
  // colour (the default; the resolution defaults to the screen's).
  int Colors() const;
  QDoubleSpinBox* HeightBox() const { return height_; }
  QDoubleSpinBox* WidthBox() const { return width_; }
  QSpinBox* ResolutionBox() const { return ppi_; }

 private:
  QDoubleSpinBox* height_;
  QDoubleSpinBox* width_;
  QSpinBox* ppi_;
  QComboBox* colors_;
};

}  // namespace korvex::graphs
