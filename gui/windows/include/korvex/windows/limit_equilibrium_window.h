#pragma once
// Computation > Limit Equilibrium: the factors (kept in the design settings
// beside the data file), a table with one row per problem (theoretical
// embedment, the wall's, the factor of safety, largest moment, support
// force) and the net pressure and moment of the row chosen, drawn.
#include <QAbstractTableModel>
#include <QWidget>

#include "korvex/design/limit_equilibrium.h"
#include "korvex/windows/limit_equilibrium_diagram.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace korvex::ui {

class TMainForm;

// One row per problem.
class LimitEquilibriumModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    kProblem,
    kMethod,
    kRequired,
    kEmbedment,
    kSafety,
    kMoment,
    kMomentDepth,
    kSupport,
    kPerTieback,
    kNotes,
    kColumns
  };
  explicit LimitEquilibriumModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void Set(design::LimitEquilibrium le);
  const design::LimitEquilibrium& Result() const { return le_; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  design::LimitEquilibrium le_;
};

// The drawing of the problem chosen.
class LimitEquilibriumView : public QWidget {
  Q_OBJECT
 public:
  explicit LimitEquilibriumView(QWidget* parent = nullptr);
  void Set(LimitEquilibriumDiagram diagram);
  QSize minimumSizeHint() const override { return {420, 360}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  LimitEquilibriumDiagram diagram_;
};

class LimitEquilibriumWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LimitEquilibriumWindow(TMainForm& form, QWidget* parent = nullptr);
  QComboBox* Basis() const { return basis_; }
  QLineEdit* Factor() const { return factor_; }
  QComboBox* Passive() const { return passive_; }
  QTableView* Table() const { return table_; }
  LimitEquilibriumView* View() const { return view_; }
  QString Verdict() const;
  const design::LimitEquilibrium& Result() const { return model_->Result(); }
  // Reads the factors, computes the project as it is now and keeps the
  // factors beside its data file; false (with a warning) when a field, the
  // project or the file cannot be used.
  bool Compute() { return Run(true); }

 private:
  // With `keep`, the factors are written beside the data file.
  bool Run(bool keep);
  void ShowProblem(int row);
  TMainForm& form_;
  QComboBox* basis_;
  QLineEdit* factor_;
  QComboBox* passive_;
  QLabel* verdict_;
  QLabel* details_;
  QTableView* table_;
  LimitEquilibriumView* view_;
  LimitEquilibriumModel* model_;
};

// Opens the window and computes the project as it is.
LimitEquilibriumWindow* OpenLimitEquilibrium(TMainForm& form);

}  // namespace korvex::ui
