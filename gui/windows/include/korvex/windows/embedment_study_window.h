#pragma once
// Computation > Embedment Study: a dialog for the range, then a child window
// with the study's graph (head deflection and largest moment against
// embedment, the current embedment marked) and its table.
#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>
#include <optional>

#include "korvex/design/embedment_study.h"

class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QTableView;
class QChart;

namespace korvex::ui {

class TMainForm;

// The range of the study, in the project's display units.
class EmbedmentRangeDialog : public QDialog {
  Q_OBJECT
 public:
  EmbedmentRangeDialog(const design::WallGeometry& wall, QWidget* parent = nullptr);
  design::StudyRange Range() const;
  QDoubleSpinBox* From() const { return from_; }
  QSpinBox* Steps() const { return steps_; }
  QDoubleSpinBox* Tolerance() const { return tolerance_; }

 private:
  QDoubleSpinBox* from_;
  QSpinBox* steps_;
  QDoubleSpinBox* tolerance_;
};

// One row per embedment.
class EmbedmentStudyModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit EmbedmentStudyModel(const design::EmbedmentStudy& study, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  const design::EmbedmentStudy& study_;
};

class EmbedmentStudyWindow : public QWidget {
  Q_OBJECT
 public:
  EmbedmentStudyWindow(design::EmbedmentStudy study, const QString& title,
                       QWidget* parent = nullptr);
  const design::EmbedmentStudy& Study() const { return study_; }
  QString Summary() const;  // the text above the graph
  QTableView* Table() const { return table_; }
  QChart* Chart() const { return chart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The conditions and notes column takes the table's room left over, and
  // never less than its heading needs.
  void FitNotes();

  design::EmbedmentStudy study_;
  QLabel* summary_;
  QTableView* table_;
  QChart* chart_ = nullptr;
};

// Runs the study of the project as it is now (the range asked for in the
// dialog when none is given) and opens its window; null when the dialog was
// cancelled or the study could not be made (a warning says why).
EmbedmentStudyWindow* OpenEmbedmentStudy(TMainForm& form,
                                         std::optional<design::StudyRange> range = {});

}  // namespace korvex::ui
