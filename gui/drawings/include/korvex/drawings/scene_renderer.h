#pragma once
// Draws a tessellated scene with OpenGL through Qt's wrappers: one shader
// program, vertex buffers for the opaque triangles, the translucent
// triangles and the lines, and the axes. Works in core and compatibility
// contexts (no fixed-function calls). The caller makes the context current.
#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

#include "korvex/scene/scene.h"

class QPainter;

namespace korvex::drawings {

// The view of the 3-D scene: rotation angles in degrees about X, Y and Z,
// the zoom factor and the translation (model units).
struct ViewState {
  double angle_x = 0, angle_y = 0, angle_z = 0;
  double zoom = 1;
  Vec3 translation;
};

// Placement of the scene in a viewport of w x h pixels: the base scale
// fits the scene's front view with a margin of 25 pixels all round, the
// centre of its bounding box sits at the middle of the view.
struct SceneFit {
  double base_scale = 1;
  Vec3 centre;
  double radius = 1;  // half the bounding box's diagonal
};
SceneFit FitScene(const Scene& scene, int width, int height);

// The matrices of a view: orthographic projection in pixels, model-view of
// the base rotation (Z up), the view's angles, scale and translation.
struct ViewMatrices {
  QMatrix4x4 projection;
  QMatrix4x4 model_view;
  QMatrix4x4 base_rotation;  // the -90 degrees about X alone
  QMatrix4x4 Mvp() const { return projection * model_view; }
};
ViewMatrices MakeViewMatrices(const ViewState& view, const SceneFit& fit, int width, int height);

// A model point to widget pixels (y downwards).
QPointF ToPixels(const ViewMatrices& m, Vec3 p, int width, int height);

// Text to draw over the view once the OpenGL drawing is done.
struct OverlayText {
  QPointF at;  // pixels
  QString text;
  QColor colour;
};

class SceneRenderer : protected QOpenGLExtraFunctions {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders; the context must be current. False (with Log())
  // when it fails.
  bool Initialize();
  bool Initialized() const { return program_ != nullptr; }
  const QString& Log() const { return log_; }

  // Uploads a mesh (the old one is replaced).
  void SetMesh(const Mesh& mesh);

  // Clears to white and draws the mesh and the axes; the axis labels are
  // returned for drawing over the view.
  std::vector<OverlayText> Render(const ViewMatrices& m, int width, int height, double zoom_scale,
                                  bool axes = true);

  // Frees the buffers and the program; the context must be current.
  void Release();

 private:
  struct Batch {
    std::unique_ptr<QOpenGLVertexArrayObject> vao;
    QOpenGLBuffer vbo{QOpenGLBuffer::VertexBuffer};
    int count = 0;
  };
  void Upload(Batch& batch, const std::vector<Vertex>& vertices);
  void Draw(Batch& batch, unsigned mode, bool lit);

  std::unique_ptr<QOpenGLShaderProgram> program_;
  Batch opaque_, translucent_, closed_, lines_, axes_;
  QString log_;
};

}  // namespace korvex::drawings
