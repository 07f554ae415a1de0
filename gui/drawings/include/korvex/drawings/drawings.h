#pragma once
// What the main window and the command-line runner call.
//
//   QWidget* side = OpenSideView(project);             // "View Wall Geometry"
//   QWidget* view = Open3DView(project, &profile);     // "3D View"
//   SaveSideView(project, "wall.png");                 // also .pdf, .svg
//   Save3DView(project, profile, "wall-3d.png");       // false without OpenGL
//
// Profiles are depth/deflection pairs in engine units, one per station
// (the deflection line of the last result block of the plot file).
#include <QImage>
#include <QString>
#include <string>

#include "korvex/drawings/scene_renderer.h"
#include "korvex/drawings/side_view.h"
#include "korvex/drawings/view_3d.h"
#include "korvex/scene/scene.h"

class QWidget;

namespace korvex::drawings {

// Whether this platform can host the OpenGL view: not the offscreen or
// minimal platform, and an OpenGL context can be created and made current.
// Needs a QGuiApplication.
bool CanHostOpenGL();

// The text the 3-D view shows where OpenGL is not available.
QString OpenGLPlaceholderText();

// A new side view window (TDlgSideView) over `project`; the caller puts it
// into its MDI area. It deletes itself when closed.
QWidget* OpenSideView(const project::TProgramData& project, QWidget* parent = nullptr);

// A new 3-D view window (TDlgView3D); `profile` (may be null or empty)
// enables the deformed shape. It deletes itself when closed.
TDlgView3D* Open3DView(const project::TProgramData& project,
                       const DeflectionProfile* profile = nullptr, QWidget* parent = nullptr);

// An oblique view that shows the wall's face, the soil blocks and the
// anchors (used for pictures; the window starts from the front view).
ViewState ObliqueView();

// Renders the scene offscreen into an image of `width` x `height`; a null
// image when no OpenGL context can be made.
QImage Render3DImage(const project::TProgramData& project, const SceneOptions& options,
                     const DeflectionProfile* profile, const ViewState& view, int width,
                     int height);

// Writes a PNG of the 3-D view: the deflected wall (factor chosen so the
// largest deflection shows as about a tenth of the wall length) when the
// profile has points, else the undeformed wall. False when no OpenGL
// context can be made or the file cannot be written.
bool Save3DView(const project::TProgramData& project, const DeflectionProfile& profile,
                const std::string& path, int width = 1400, int height = 1000);

// The exaggeration factor Save3DView uses: the step of the 1-2-...-9
// ladder at or below the factor that shows the largest deflection as a
// tenth of the wall length; 1 without deflection.
double PictureFactor(const project::TProgramData& project, const DeflectionProfile& profile);

}  // namespace korvex::drawings
