/*
 * Shows the project in 3-D: a Show menu of scene layers, a toolbar of mouse modes and zoom
 * commands, and beneath them an OpenGL window or, where OpenGL can't be hosted, a placeholder
 * label. What the scene holds comes from the project, the options in options_ and a copied
 * deflection profile. Every setter of these ends in Rebuild, which asks the GL window for a new
 * setup, so the next Paint rebuilds and tessellates the scene. Camera changes only alter view_ and
 * repaint. Paint also refreshes fit_, which ScreenToModel uses to turn pixel motion from drags and
 * Shift+arrow keys into model offsets.
 */
#include "korvex/drawings/view_3d.h"

#include <QActionGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "korvex/drawings/drawings.h"
#include "korvex/drawings/gl_window.h"
#include "korvex/project/program_data.h"

namespace korvex::drawings {

// The profile is copied, so the caller's object need not outlive the dialog; a null profile leaves
// profile_ empty, and the initial factor is still derived from it.
TDlgView3D::TDlgView3D(const project::TProgramData& project, const DeflectionProfile* profile,
                       QWidget* parent)
    : QWidget(parent), project_(&project) {
  setWindowTitle(QStringLiteral("3-D View"));
  setAttribute(Qt::WA_DeleteOnClose);
  if (profile != nullptr) profile_ = *profile;
  options_.factor = InitialFactor(profile_);
  // Must run before the layout is built, since the menu bar and layout take show_menu_ and
  // toolbar_, which BuildActions creates.
  BuildActions();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  bar->addMenu(show_menu_);
  layout->setMenuBar(bar);
  layout->addWidget(toolbar_);
  body_ = new QHBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  layout->addLayout(body_, 1);
  if (CanHostOpenGL()) {
    gl_ = new TGLWindow(this);
    gl_->OnPaint = [this](TGLWindow& gl) { Paint(gl); };
    gl_->OnMouseDown = [this](TGLWindow& gl, QMouseEvent& e) { MouseDown(gl, e); };
    gl_->OnMouseMove = [this](TGLWindow& gl, QMouseEvent& e) { MouseMove(gl, e); };
    gl_->OnMouseUp = [this](TGLWindow& gl, QMouseEvent& e) { MouseUp(gl, e); };
    // Each wheel event steps the zoom once by kZoomStep in the sign's direction, whatever the
    // delta's size; a zero vertical delta does nothing.
    gl_->OnWheel = [this](TGLWindow&, QWheelEvent& e) {
      if (e.angleDelta().y() > 0) ZoomIn();
      if (e.angleDelta().y() < 0) ZoomOut();
    };
    // The arrow keys turn the view by 5 degrees (Shift: pan by 20 pixels).
    gl_->OnKeyPress = [this](TGLWindow& gl, QKeyEvent& e) {
      const bool shift = e.modifiers() & Qt::ShiftModifier;
      double dx = 0, dy = 0;
      switch (e.key()) {
        case Qt::Key_Left:
          dx = -1;
          break;
        case Qt::Key_Right:
          dx = 1;
          break;
        case Qt::Key_Up:
          dy = -1;
          break;
        case Qt::Key_Down:
          dy = 1;
          break;
        default:
          // Returning false for every other key reports it as not handled.
          return false;
      }
      if (shift) {
        // Screen y grows downwards, so its sign is flipped before ScreenToModel; Up with Shift
        // therefore pans by 20 pixels upwards on screen.
        view_.translation = view_.translation + ScreenToModel(20 * dx, -20 * dy);
      } else {
        view_.angle_x += 5 * dy;
        view_.angle_z += 5 * dx;
      }
      gl.update();
      return true;
    };
    body_->addWidget(gl_, 1);
  } else {
    placeholder_ = new QLabel(OpenGLPlaceholderText(), this);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setWordWrap(true);
    placeholder_->setMargin(24);
    placeholder_->setMinimumSize(200, 150);
    placeholder_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    placeholder_->setAutoFillBackground(true);
    body_->addWidget(placeholder_, 1);
  }
  // Runs last because SetMode finds the mode's toolbar action by name, and it checks that action
  // in the exclusive group.
  SetMode(MouseMode::kRotating);
  resize(800, 640);
}

TDlgView3D::~TDlgView3D() = default;

QSize TDlgView3D::sizeHint() const {
  // Larger than most screens: the frame bounds it to the room there is.
  return {1600, 1200};
}

void TDlgView3D::BuildActions() {
  show_menu_ = new QMenu(QStringLiteral("Show 3DView"), this);
  struct Option {
    const char* name;
    const char* caption;
    bool SceneOptions::*flag;
  };
  // Each entry pairs an action's object name with the SceneOptions flag it drives; SyncMenuChecks
  // repeats these names, so the two lists must stay in step.
  static const Option kOptions[] = {
      {"Wall1", "Wall", &SceneOptions::wall},
      {"SoilLayers1", "Soil Layers", &SceneOptions::soil_layers},
      {"WaterLevel1", "Water Level", &SceneOptions::water_level},
      {"Surcharge1", "Additional Surcharge", &SceneOptions::surcharge},
      {"ConcentratedLoads1", "Concentrated Loads", &SceneOptions::concentrated_loads},
      {"TieBacks1", "Tie Backs", &SceneOptions::tiebacks},
      {"BoundaryConditions1", "Boundary Conditions", &SceneOptions::boundary_conditions},
      {"LateralSprings1", "Lateral Springs", &SceneOptions::lateral_springs},
  };
  for (const Option& o : kOptions) {
    QAction* a = show_menu_->addAction(QString::fromLatin1(o.caption));
    a->setObjectName(QString::fromLatin1(o.name));
    a->setCheckable(true);
    // Checked from options_ as they stand at construction; only factor has been set by then, the
    // other flags keep their defaults.
    a->setChecked(options_.*(o.flag));
    const auto flag = o.flag;
    // The flag is captured by value because o refers to a table entry and the loop variable
    // changes each pass.
    connect(a, &QAction::toggled, this, [this, flag](bool on) {
      options_.*flag = on;
      Rebuild();
    });
  }
  // Refreshing the checks just before the menu opens picks up options changed through SetOptions
  // or other setters.
  connect(show_menu_, &QMenu::aboutToShow, this, &TDlgView3D::SyncMenuChecks);
  show_menu_->addSeparator();
  QAction* deformed = show_menu_->addAction(QStringLiteral("Deformed Shape"));
  deformed->setObjectName(QStringLiteral("DeformedShape1"));
  connect(deformed, &QAction::triggered, this, &TDlgView3D::ShowDeformedShape);

  toolbar_ = new QToolBar(QStringLiteral("3-D View"), this);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* modes = new QActionGroup(this);
  struct Mode {
    const char* name;
    const char* caption;
    MouseMode mode;
  };
  static const Mode kModes[] = {
      {"Panning", "Panning", MouseMode::kPanning},
      {"ZoomWindow", "Zoom Window", MouseMode::kZoomWindow},
      {"Zooming", "Zooming", MouseMode::kZooming},
      {"Rotating", "Rotating", MouseMode::kRotating},
  };
  for (const Mode& m : kModes) {
    QAction* a = toolbar_->addAction(QString::fromLatin1(m.caption));
    a->setObjectName(QString::fromLatin1(m.name));
    a->setToolTip(QString::fromLatin1(m.caption));
    a->setCheckable(true);
    modes->addAction(a);
    const MouseMode mode = m.mode;
    connect(a, &QAction::triggered, this, [this, mode] { SetMode(mode); });
  }
  toolbar_->addSeparator();
  QAction* in = toolbar_->addAction(QStringLiteral("Zoom In"), this, &TDlgView3D::ZoomIn);
  in->setObjectName(QStringLiteral("ZoomIn"));
  in->setShortcut(QKeySequence::ZoomIn);
  QAction* out = toolbar_->addAction(QStringLiteral("Zoom Out"), this, &TDlgView3D::ZoomOut);
  out->setObjectName(QStringLiteral("ZoomOut"));
  out->setShortcut(QKeySequence::ZoomOut);
  QAction* restart =
      toolbar_->addAction(QStringLiteral("Restart View"), this, &TDlgView3D::RestartView);
  restart->setObjectName(QStringLiteral("RestartView"));
  restart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  toolbar_->addSeparator();
  toolbar_->addAction(deformed);
  // Adding the toolbar's actions to the widget itself lets their shortcuts, such as Ctrl+0 for
  // Restart View, work from within this window.
  for (QAction* a : toolbar_->actions()) addAction(a);
  // Deformed Shape is offered only when there are results to draw.
  deformed->setEnabled(HasResults());
}

// Searches the menu first, then the toolbar, by object name; returns null when no action has that
// name.
QAction* TDlgView3D::Action(const QString& name) const {
  for (QAction* a : show_menu_->actions())
    if (a->objectName() == name) return a;
  for (QAction* a : toolbar_->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

void TDlgView3D::SyncMenuChecks() {
  const std::pair<const char*, bool> checks[] = {
      {"Wall1", options_.wall},
      {"SoilLayers1", options_.soil_layers},
      {"WaterLevel1", options_.water_level},
      {"Surcharge1", options_.surcharge},
      {"ConcentratedLoads1", options_.concentrated_loads},
      {"TieBacks1", options_.tiebacks},
      {"BoundaryConditions1", options_.boundary_conditions},
      {"LateralSprings1", options_.lateral_springs},
  };
  for (const auto& [name, on] : checks) {
    QAction* a = Action(QString::fromLatin1(name));
    // Blocking signals keeps setChecked from firing toggled, whose handler would write the flag
    // back and call Rebuild once per changed item.
    const QSignalBlocker block(a);
    a->setChecked(on);
  }
  Action(QStringLiteral("DeformedShape1"))->setEnabled(HasResults());
}

void TDlgView3D::SetDeflectionProfile(const DeflectionProfile& profile) {
  const auto same = [](const ProfilePoint& a, const ProfilePoint& b) {
    return a.depth == b.depth && a.deflection == b.deflection;
  };
  // Two profiles match only with equal length and equal depth and deflection at every point.
  // Reloading an unchanged profile keeps the factor the user chose, while new data gets a fresh
  // InitialFactor.
  if (!std::equal(profile.begin(), profile.end(), profile_.begin(), profile_.end(), same))
    options_.factor = InitialFactor(profile);
  profile_ = profile;
  Action(QStringLiteral("DeformedShape1"))->setEnabled(HasResults());
  if (!HasResults()) options_.show_deformed = false;
  // An open deformed-shape tool reloads from the new data, or closes when results are gone.
  if (deformed_tool_) {
    // Without results there is nothing to bend.
    if (HasResults())
      deformed_tool_->Load();
    else
      deformed_tool_->close();
  }
  Rebuild();
}

void TDlgView3D::SetOptions(const SceneOptions& options) {
  options_ = options;
  SyncMenuChecks();
  Rebuild();
}

void TDlgView3D::SetShowDeformed(bool on) {
  options_.show_deformed = on;
  Rebuild();
}

void TDlgView3D::SetShowUndeformed(bool on) {
  options_.show_undeformed = on;
  Rebuild();
}

void TDlgView3D::SetFactor(double factor) {
  options_.factor = factor;
  Rebuild();
}

void TDlgView3D::SetView(const ViewState& view) {
  view_ = view;
  if (gl_) gl_->update();
}

void TDlgView3D::SetMode(MouseMode mode) {
  mode_ = mode;
  // Indexed by the mode's integer value, so the order of names must follow the enum's numbering.
  static const char* const kNames[] = {"", "Panning", "Zooming", "Rotating", "ZoomWindow"};
  if (QAction* a = Action(QString::fromLatin1(kNames[static_cast<int>(mode)]))) a->setChecked(true);
}

Scene TDlgView3D::CurrentScene() const {
  return BuildScene(*project_, options_, &profile_);
}

// Changes to the scene's content go through here; plain camera moves call only update, which keeps
// the cached scene.
void TDlgView3D::Rebuild() {
  if (gl_) gl_->RequestSetup();
  emit sceneChanged();
}

void TDlgView3D::changeEvent(QEvent* event) {
  // Activation rebuilds from the current project, so edits show.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Rebuild();
  QWidget::changeEvent(event);
}

void TDlgView3D::ZoomIn() {
  view_.zoom *= kZoomStep;
  if (gl_) gl_->update();
}

void TDlgView3D::ZoomOut() {
  view_.zoom /= kZoomStep;
  if (gl_) gl_->update();
}

void TDlgView3D::RestartView() {
  view_ = ViewState{};
  if (gl_) gl_->update();
}

// Created once, on first use, and kept hidden beside the GL view in the horizontal body until
// shown.
TDlgDeformedShape* TDlgView3D::DeformedShapeTool() {
  if (!deformed_tool_) {
    deformed_tool_ = new TDlgDeformedShape(*this, this);
    deformed_tool_->hide();
    body_->addWidget(deformed_tool_);
  }
  return deformed_tool_;
}

void TDlgView3D::ShowDeformedShape() {
  if (!HasResults()) return;
  TDlgDeformedShape* tool = DeformedShapeTool();
  tool->Load();
  tool->show();
  tool->ShowDeformed()->setFocus();
}

void TDlgView3D::Paint(TGLWindow& gl) {
  const int w = gl.width(), h = gl.height();
  // The scene is rebuilt and re-tessellated only when TakeSetup returns false; otherwise the
  // cached scene_ and mesh are reused.
  if (!gl.TakeSetup()) {
    scene_ = CurrentScene();
    gl.Renderer().SetMesh(Tessellate(scene_));
  }
  // Fit and matrices follow the window's size on every paint, so fit_ always matches the last
  // drawn frame.
  fit_ = FitScene(scene_, w, h);
  matrices_ = MakeViewMatrices(view_, fit_, w, h);
  // The renderer gets the pixels per model unit, zoom times base scale, and returns labels drawn
  // over the frame afterwards.
  for (const OverlayText& t :
       gl.Renderer().Render(matrices_, w, h, view_.zoom * fit_.base_scale, true))
    gl.DrawText(t.at, t.text, t.colour);
}

Vec3 TDlgView3D::ScreenToModel(double dx, double dy) const {
  // The rotation alone (base rotation and the view's angles), inverted.
  QMatrix4x4 r;
  r.rotate(-90, 1, 0, 0);
  r.rotate(static_cast<float>(view_.angle_x), 1, 0, 0);
  r.rotate(static_cast<float>(view_.angle_y), 0, 1, 0);
  r.rotate(static_cast<float>(view_.angle_z), 0, 0, 1);
  const QVector3D m =
      r.inverted().map(QVector3D(static_cast<float>(dx), static_cast<float>(dy), 0));
  // The divisor is the pixels per model unit, kept above 1e-12 so a zero scale can't divide by
  // zero. With zoom 2 and base scale 50 there are 100 pixels per unit, so a 20-pixel drag moves
  // 0.2 units.
  const double scale = std::max(view_.zoom * fit_.base_scale, 1e-12);
  return Vec3{m.x(), m.y(), m.z()} * (1 / scale);
}

void TDlgView3D::MouseDown(TGLWindow& gl, QMouseEvent& e) {
  if (e.button() != Qt::LeftButton) return;
  pressed_ = true;
  press_pos_ = e.position().toPoint();
  // Drags are measured from the press and applied to this snapshot, so each move replaces, not
  // adds to, the previous change.
  press_view_ = view_;
  // The rubber band starts as a zero-size rectangle at the press point.
  if (mode_ == MouseMode::kZoomWindow) gl.SetRubberBand(QRect(press_pos_, press_pos_));
}

void TDlgView3D::MouseMove(TGLWindow& gl, QMouseEvent& e) {
  if (!pressed_ || !(e.buttons() & Qt::LeftButton)) return;
  const QPoint pos = e.position().toPoint();
  double dx = pos.x() - press_pos_.x(), dy = pos.y() - press_pos_.y();
  const bool shift = e.modifiers() & Qt::ShiftModifier;
  if (shift) {
    // Only the dominant direction.
    if (std::abs(dx) >= std::abs(dy))
      dy = 0;
    else
      dx = 0;
  }
  switch (mode_) {
    case MouseMode::kPanning:
      view_.translation = press_view_.translation + ScreenToModel(dx, -dy);
      break;
    case MouseMode::kZooming:
      // Dragging up enlarges the zoom. In a window 600 pixels high, dragging up by 300 gives a
      // factor of 1 + 0.5 = 1.5; dragging down the full height would give 0, so the zoom stays at
      // least 1e-3.
      view_.zoom = std::max(press_view_.zoom * (1 - dy / std::max(gl.height(), 1)), 1e-3);
      break;
    case MouseMode::kRotating:
      // Vertical motion turns about the screen's X axis (model X), sideways
      // motion about the screen's vertical (model Z).
      view_.angle_x = press_view_.angle_x + dy * 90 / std::max(gl.height(), 1);
      view_.angle_z = press_view_.angle_z + dx * 90 / std::max(gl.width(), 1);
      break;
    case MouseMode::kZoomWindow:
      gl.SetRubberBand(QRect(press_pos_, pos));
      // A zoom window only redraws its rectangle while dragging; the view changes on release.
      return;
  }
  gl.update();
}

void TDlgView3D::MouseUp(TGLWindow& gl, QMouseEvent& e) {
  if (!pressed_ || e.button() != Qt::LeftButton) return;
  pressed_ = false;
  if (mode_ != MouseMode::kZoomWindow) return;
  gl.SetRubberBand(QRect());
  const QPoint pos = e.position().toPoint();
  const double dx = std::abs(pos.x() - press_pos_.x()), dy = std::abs(pos.y() - press_pos_.y());
  // A rectangle with zero width or height is ignored, which also avoids dividing by zero below.
  if (dx == 0 || dy == 0) return;
  // The rectangle's centre comes to the middle of the view, and the
  // rectangle fills it.
  const double cx = (pos.x() + press_pos_.x()) / 2.0 - gl.width() / 2.0;
  const double cy = (pos.y() + press_pos_.y()) / 2.0 - gl.height() / 2.0;
  // view_ still equals press_view_ here, since a zoom window doesn't move the view while dragging,
  // so the offset is measured at the press-time scale.
  view_.translation = press_view_.translation - ScreenToModel(cx, -cy);
  // The smaller ratio keeps the whole rectangle in view. In an 800 by 600 view, a 200 by 100
  // rectangle gives min(6, 4), so the zoom is multiplied by 4.
  view_.zoom = press_view_.zoom * std::min(gl.height() / dy, gl.width() / dx);
  gl.update();
}

}  // namespace korvex::drawings
