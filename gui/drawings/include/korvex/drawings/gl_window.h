#pragma once
// TGLWindow: the OpenGL view component. A QOpenGLWidget that owns the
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

class TGLWindow : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit TGLWindow(QWidget* parent = nullptr);
  ~TGLWindow() override;

  // Events of the owner. OnCreate runs once the context exists; OnPaint
  // runs with the context current and draws the frame.
  std::function<void(TGLWindow&)> OnCreate;
  std::function<void(TGLWindow&)> OnPaint;
  std::function<void(TGLWindow&, QMouseEvent&)> OnMouseDown;
  std::function<void(TGLWindow&, QMouseEvent&)> OnMouseUp;
  std::function<void(TGLWindow&, QMouseEvent&)> OnMouseMove;
  std::function<void(TGLWindow&, QWheelEvent&)> OnWheel;
  // Keys not taken by the owner go to the widget's default handling.
  std::function<bool(TGLWindow&, QKeyEvent&)> OnKeyPress;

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

  // Stored properties of the component (the 3-D view clears to white and
  // sets its own orthographic projection, so they do not change the
  // drawing); changing one repaints.
  QColor BackgroundColor() const { return background_; }
  void SetBackgroundColor(QColor c) { Set(background_, c); }
  bool Blending() const { return blending_; }
  void SetBlending(bool on) { Set(blending_, on); }
  bool PolygonFiltering() const { return polygon_filtering_; }
  void SetPolygonFiltering(bool on) { Set(polygon_filtering_, on); }
  bool DepthTesting() const { return depth_testing_; }
  void SetDepthTesting(bool on) { Set(depth_testing_, on); }
  bool Lighting() const { return lighting_; }
  void SetLighting(bool on) { Set(lighting_, on); }
  Vec3 EyePosition() const { return eye_; }
  void SetEyePosition(Vec3 v) { Set(eye_, v); }
  Vec3 UpVector() const { return up_; }
  void SetUpVector(Vec3 v) { Set(up_, v); }
  Vec3 ViewPosition() const { return view_position_; }
  void SetViewPosition(Vec3 v) { Set(view_position_, v); }
  double FOV() const { return fov_; }
  void SetFOV(double degrees) { Set(fov_, degrees); }
  enum class TGLShadeModel { glFlat, glSmooth };
  TGLShadeModel ShadeModel() const { return shade_model_; }
  void SetShadeModel(TGLShadeModel m) { Set(shade_model_, m); }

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
  template <class T>
  void Set(T& field, const T& value) {
    field = value;
    update();
  }
  void Remember(QMouseEvent& event);
  void FreeContextResources();

  SceneRenderer renderer_;
  QMetaObject::Connection context_gone_;
  std::vector<OverlayText> texts_;
  QRect rubber_band_;
  QColor background_ = Qt::white;
  bool blending_ = false, polygon_filtering_ = false, depth_testing_ = false, lighting_ = false;
  Vec3 eye_{0, 0, 1}, up_{0, 1, 0}, view_position_{0, 0, 0};
  double fov_ = 45;
  TGLShadeModel shade_model_ = TGLShadeModel::glSmooth;
  QPoint last_pos_;
  Qt::MouseButtons last_buttons_;
  Qt::KeyboardModifiers last_modifiers_;
  bool setup_done_ = false;
  int frames_ = 0;
};

}  // namespace korvex::drawings
