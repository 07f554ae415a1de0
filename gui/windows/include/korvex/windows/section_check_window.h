#pragma once
// Computation > Section Check: the section's values (kept in the settings
// file beside the data file) and, with results, the bending moment and the
// utilization |M| / allowable moment along the wall, the largest utilization
// and a warning above 1.
#include <QWidget>

#include "korvex/design/section_check.h"

class QChartView;
class QLabel;
class QLineEdit;

namespace korvex::ui {

class TMainForm;

class SectionCheckWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SectionCheckWindow(TMainForm& form, QWidget* parent = nullptr);
  QLineEdit* Modulus() const { return modulus_; }
  QLineEdit* Stress() const { return stress_; }
  QLineEdit* Moment() const { return moment_; }
  QString Verdict() const;  // the text under the fields
  // Reads the fields, writes the settings file and checks the results;
  // false (with a warning) when a field or the file cannot be used.
  bool Apply();
  // The checks drawn, one per problem of the results.
  const std::vector<design::SectionCheck>& Checks() const { return checks_; }

 private:
  void Show();
  TMainForm& form_;
  QLineEdit* modulus_;
  QLineEdit* stress_;
  QLineEdit* moment_;
  QLabel* verdict_;
  QChartView* moment_view_;
  QChartView* utilization_view_;
  std::vector<design::SectionCheck> checks_;
};

// Opens the window (null with a warning for a project never saved).
SectionCheckWindow* OpenSectionCheck(TMainForm& form);

}  // namespace korvex::ui
