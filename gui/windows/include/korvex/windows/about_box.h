#pragma once
// TAboutBox: the program's name, version and what it does; modal, OK closes.
#include <QDialog>

namespace korvex::ui {

inline constexpr const char* kProgramName = "KORVEX 2015";
inline constexpr const char* kProgramVersion = "2015.5.15";

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace korvex::ui
