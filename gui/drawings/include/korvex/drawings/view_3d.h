#pragma once
// The 3-D view (TDlgView3D, caption "3-D View") and its deformed-shape tool
// (TDlgDeformedShape, caption "Deformed Shape"), a panel at the right of the
// view that opens with the "Deformed Shape" command and closes with its
// button.
//
// The view builds the scene of scene.h from the current project, draws it
// in a TGLWindow and lets the user rotate, pan and zoom it with the mouse
// and the toolbar. Where the platform cannot host OpenGL (the offscreen
// platform, no context) it shows a placeholder text instead of the OpenGL
// component; everything else (menu, toolbar, options) still works.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "korvex/drawings/scene_renderer.h"
#include "korvex/scene/scene.h"

namespace korvex::project {
class TProgramData;
}

namespace korvex::drawings {

class TGLWindow;
class TDlgDeformedShape;

// Mouse modes of the 3-D view.
enum class MouseMode { kPanning = 1, kZooming = 2, kRotating = 3, kZoomWindow = 4 };

inline constexpr double kZoomStep = 1.4142;

class TDlgView3D : public QWidget {
  Q_OBJECT
 public:
  // `profile` (engine units) bends the wall with the deformed shape; it
  // can be given or replaced later.
  TDlgView3D(const project::TProgramData& project, const DeflectionProfile* profile = nullptr,
             QWidget* parent = nullptr);
  ~TDlgView3D() override;

  // The deflection of the last run (empty: no results, "Deformed Shape"
  // disabled). A new deflection sets the factor that shows it
  // (InitialFactor); the same deflection again keeps the factor.
  void SetDeflectionProfile(const DeflectionProfile& profile);
  const DeflectionProfile& Profile() const { return profile_; }
  const project::TProgramData& Project() const { return *project_; }
  bool HasResults() const { return profile_.size() > 1; }

  // The OpenGL component, or nullptr when the placeholder is shown.
  TGLWindow* GlWindow() const { return gl_; }
  QLabel* Placeholder() const { return placeholder_; }

  // The "Show 3DView" menu and the 3-D toolbar (shown in the window; the
  // main window may show them in its own menu bar and toolbar too).
  QMenu* ShowMenu() const { return show_menu_; }
  QToolBar* ToolBar() const { return toolbar_; }
  QAction* Action(const QString& name) const;

  // Display options and the deformed-shape state.
  const SceneOptions& Options() const { return options_; }
  void SetOptions(const SceneOptions& options);
  void SetShowDeformed(bool on);
  void SetShowUndeformed(bool on);
  void SetFactor(double factor);

  // View state and mouse mode.
  const ViewState& View() const { return view_; }
  void SetView(const ViewState& view);
  MouseMode Mode() const { return mode_; }
  void SetMode(MouseMode mode);
  bool ZoomWindowActive() const { return mode_ == MouseMode::kZoomWindow; }

  // Placement and matrices of the last frame painted.
  const SceneFit& Fit() const { return fit_; }
  const ViewMatrices& Matrices() const { return matrices_; }

  // The scene of the current project and options.
  Scene CurrentScene() const;
  // The deformed-shape panel, created on first use (hidden until the
  // "Deformed Shape" command shows it).
  TDlgDeformedShape* DeformedShapeTool();

  // Most of the room it is given: the view is there to be looked at.
  QSize sizeHint() const override;

 public slots:
  // Rebuilds the scene from the current project before the next paint
  // (after edits and options; call when brought to the front).
  void Rebuild();
  void ZoomIn();
  void ZoomOut();
  void RestartView();
  void ShowDeformedShape();

 signals:
  // The scene was rebuilt (options, deformed shape, factor).
  void sceneChanged();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildActions();
  void SyncMenuChecks();
  void Paint(TGLWindow& gl);
  void MouseDown(TGLWindow& gl, QMouseEvent& e);
  void MouseMove(TGLWindow& gl, QMouseEvent& e);
  void MouseUp(TGLWindow& gl, QMouseEvent& e);
  // A screen offset in pixels (x right, y up) as a model translation.
  Vec3 ScreenToModel(double dx, double dy) const;

  const project::TProgramData* project_;
  DeflectionProfile profile_;
  SceneOptions options_;
  ViewState view_;
  MouseMode mode_ = MouseMode::kRotating;
  Scene scene_;
  SceneFit fit_;
  ViewMatrices matrices_;
  // Mouse press state.
  bool pressed_ = false;
  QPoint press_pos_;
  ViewState press_view_;

  TGLWindow* gl_ = nullptr;
  QLabel* placeholder_ = nullptr;
  QMenu* show_menu_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QHBoxLayout* body_ = nullptr;  // the drawing and the deformed-shape panel
  QPointer<TDlgDeformedShape> deformed_tool_;
};

// The deformed-shape panel.
class TDlgDeformedShape : public QWidget {
  Q_OBJECT
 public:
  explicit TDlgDeformedShape(TDlgView3D& view, QWidget* parent = nullptr);

  // Reloads the controls from the view (the activation of the tool).
  void Load();

  QCheckBox* ShowDeformed() const { return show_deformed_; }
  QCheckBox* ShowUndeformed() const { return show_undeformed_; }
  QLineEdit* FactorEdit() const { return factor_; }
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }
  // "The largest deflection, 0.12 in at 0 ft, is drawn at 10 % of the wall
  // length." (in the run summary's units).
  QLabel* ShareLabel() const { return share_; }

 public slots:
  void StepUp();
  void StepDown();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Step(bool up);
  void UpdateEnabling();
  void UpdateShare();
  void FactorEdited(const QString& text);
  QString FactorText(double f) const;

  TDlgView3D* view_;
  QCheckBox* show_deformed_;
  QCheckBox* show_undeformed_;
  QLabel* factor_label_;
  QLineEdit* factor_;
  QToolButton* up_;
  QToolButton* down_;
  QLabel* share_;
};

}  // namespace korvex::drawings
