#pragma once
// TglWindow: the OpenGL view component. A QOpenGLWidget that owns the
// rendering context and a scene renderer and hands set-up, painting and
// mouse events to its owner. Text over the view (labels, the zoom-window
// rectangle) is drawn with QPainter after the owner's OpenGL drawing.
#include <QColor>
#include <QOpenGLWidget>
#include <QRect>
#include <functional>
#include <vector>

#include "korvex/drawings/scene_renderer.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace korvex::drawings {

class TglWindow : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit TglWindow(QWidget* parent = nullptr);
  ~TglWindow() override;

  // Events of the owner. OnCreate runs once the context exists; OnPaint
  // runs with the context current and draws the frame.
  std::function<void(TglWindow&)> OnCreate;
  std::function<void(TglWindow&)> OnPaint;
  std::function<void(TglWindow&, QMouseEvent&)> OnMouseDown;
  std::function<void(TglWindow&, QMouseEvent&)> OnMouseUp;
  std::function<void(TglWindow&, QMouseEvent&)> OnMouseMove;
  std::function<void(TglWindow&, QWheelEvent&)> OnWheel;
  // Keys not taken by the owner go to the widget's default handling.
  std::function<bool(TglWindow&, QKeyEvent&)> OnKeyPress;

  SceneRenderer& Renderer() { return renderer_; }
  // Whether the shaders compiled (the log says why not).
  bool RendererReady() const { return renderer_.Initialized(); }
  QString RendererLog() const { return renderer_.Log(); }

  // Set-up flag: the owner clears it when the scene must be rebuilt; the
  // owner's paint reads and sets it.
  void RequestSetup() {
    setup_done_ = false;
    update();
  }
  bool TakeSetup() {
    const bool was = setup_done_;
    setup_done_ = true;
    return was;
  }

  // Text and the zoom-window rectangle for the current frame (cleared
  // after each paint).
  void DrawText(QPointF at, const QString& text, QColor colour);
  void SetRubberBand(const QRect& rect) {
    rubber_band_ = rect;
    update();
  }

  // Stored properties of the component; the view clears to white.
  QColor BackgroundColor() const { return background_; }
  void SetBackgroundColor(QColor c) {
    background_ = c;
    update();
  }

  // Last mouse position, buttons and modifiers.
  QPoint LastMousePosition() const { return last_pos_; }
  Qt::MouseButtons LastButtons() const { return last_buttons_; }
  Qt::KeyboardModifiers LastModifiers() const { return last_modifiers_; }

  // Frames painted so far (tests wait for the first).
  int FramesPainted() const { return frames_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Remember(QMouseEvent& event);
  void FreeContextResources();

  SceneRenderer renderer_;
  QMetaObject::Connection context_gone_;
  std::vector<OverlayText> texts_;
  QRect rubber_band_;
  QColor background_ = Qt::white;
  QPoint last_pos_;
  Qt::MouseButtons last_buttons_;
  Qt::KeyboardModifiers last_modifiers_;
  bool setup_done_ = false;
  int frames_ = 0;
};

}  // namespace korvex::drawings
