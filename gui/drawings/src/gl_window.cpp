/*
 * Hosts an OpenGL view in a Qt widget and passes its life events to optional callbacks: OnCreate,
 * OnPaint, and the mouse, wheel and key handlers. The renderer's GPU objects belong to the current
 * context. They are made in initializeGL, freed when that context announces its destruction or
 * when the widget is destroyed, and set up again on demand in paintGL. Text queued with DrawText
 * during OnPaint is drawn with QPainter over the GL image and then dropped, so it lasts one frame.
 */
#include "korvex/drawings/gl_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

namespace korvex::drawings {

TGLWindow::TGLWindow(QWidget* parent) : QOpenGLWidget(parent) {
  // Tracking makes mouseMoveEvent fire with no button held, so OnMouseMove also sees plain hover
  // moves.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
}

TGLWindow::~TGLWindow() {
  // The base class destroys the context after this part is gone.
  disconnect(context_gone_);
  FreeContextResources();
}

void TGLWindow::FreeContextResources() {
  // Release needs the context made current; with no context, or nothing set up, there is nothing
  // to free.
  if (context() == nullptr || !renderer_.Initialized()) return;
  makeCurrent();
  renderer_.Release();
  doneCurrent();
}

void TGLWindow::initializeGL() {
  renderer_.Initialize();
  // The context goes away with the widget's window (re-parenting into an
  // MDI area makes a new one): free the buffers while it is still there.
  disconnect(context_gone_);
  // The previous connection is dropped first, so at most one handler is ever bound, and only to
  // the context now in use.
  context_gone_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    makeCurrent();
    renderer_.Release();
    doneCurrent();
    setup_done_ = false;
  });
  setup_done_ = false;
  if (OnCreate) OnCreate(*this);
}

void TGLWindow::DrawText(QPointF at, const QString& text, QColor colour) {
  texts_.push_back({at, text, colour});
}

void TGLWindow::paintGL() {
  // After a failure, setup is retried on every frame; OnPaint still runs, and the error text drawn
  // below then covers the view.
  if (!renderer_.Initialized() && !renderer_.Initialize()) setup_done_ = false;
  if (OnPaint) OnPaint(*this);
  // Text and the rubber band over the OpenGL drawing.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont f = painter.font();
  f.setBold(true);
  painter.setFont(f);
  for (const OverlayText& t : texts_) {
    painter.setPen(t.colour);
    painter.drawText(t.at + QPointF(3, -3), t.text);
  }
  // Cleared after drawing, so each paint shows only the texts queued during its own OnPaint.
  texts_.clear();
  if (!renderer_.Initialized()) {
    painter.setPen(Qt::darkRed);
    painter.drawText(
        rect(), Qt::AlignCenter | Qt::TextWordWrap,
        QStringLiteral("The 3-D view could not set up its OpenGL shaders:\n") + renderer_.Log());
  }
  if (!rubber_band_.isNull()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rubber_band_.normalized());
  }
  ++frames_;
}

// Stored before each callback, so during the callback these hold this event's values; wheel events
// leave them unchanged.
void TGLWindow::Remember(QMouseEvent& event) {
  last_pos_ = event.position().toPoint();
  last_buttons_ = event.buttons();
  last_modifiers_ = event.modifiers();
}

void TGLWindow::mousePressEvent(QMouseEvent* event) {
  Remember(*event);
  if (OnMouseDown) OnMouseDown(*this, *event);
}

void TGLWindow::mouseReleaseEvent(QMouseEvent* event) {
  Remember(*event);
  if (OnMouseUp) OnMouseUp(*this, *event);
}

void TGLWindow::mouseMoveEvent(QMouseEvent* event) {
  Remember(*event);
  if (OnMouseMove) OnMouseMove(*this, *event);
}

void TGLWindow::wheelEvent(QWheelEvent* event) {
  if (OnWheel) OnWheel(*this, *event);
}

}  // namespace korvex::drawings

namespace korvex::drawings {

void TGLWindow::keyPressEvent(QKeyEvent* event) {
  // A callback that returns true consumes the key; otherwise the base class handles it.
  if (OnKeyPress && OnKeyPress(*this, *event)) return;
  QOpenGLWidget::keyPressEvent(event);
}

}  // namespace korvex::drawings
