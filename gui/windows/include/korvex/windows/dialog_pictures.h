#pragma once
// Small explanatory drawings of the input dialogs: the wall in section with
// its free height, water tables, backfill slope and uniform load; the wall
// units in plan with the widths Wa and Wp; the surcharge loads beside the
// wall; a tieback (ground anchor). One paint() serves the widget and any
// other painter.
#include <QWidget>

class QPainter;

namespace korvex::ui {

class TDialogPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kWallSection, kWallPlan, kSurcharge, kTieback };

  explicit TDialogPicture(Kind kind, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Draws the picture into `area` with the colours of `palette`.
  static void paint(QPainter& painter, const QRectF& area, Kind kind, const QPalette& palette);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace korvex::ui
