/*
 * Draws a scene's mesh with one small shader program and maps world coordinates to widget pixels.
 * FitScene sizes the scene to the widget. MakeViewMatrices builds an orthographic projection in
 * pixel units and a model-view from the view's angles, zoom and pan, and ToPixels maps world
 * points through them. SceneRenderer must be initialized with a context current. SetMesh then
 * uploads four vertex batches, Render draws the solid ones first and the translucent ones after,
 * and Release frees the GPU objects, again with the context current.
 */
#include "korvex/drawings/scene_renderer.h"

#include <QOpenGLContext>
#include <algorithm>
#include <cmath>

namespace korvex::drawings {
namespace {

// The shaders in the GLSL of the context: 1.20 for old and compatibility
// contexts below 3.2, 1.50 for core contexts, ES 1.00 for OpenGL ES.
QString ShaderHeader(bool vertex) {
  const QOpenGLContext* ctx = QOpenGLContext::currentContext();
  const QSurfaceFormat f = ctx->format();
  // Each header defines IN, OUT and FRAG_COLOUR, so the single shader source below compiles in all
  // three GLSL dialects. A context must be current, which Initialize checks before calling here.
  if (ctx->isOpenGLES())
    return vertex ? "#version 100\n#define IN attribute\n#define OUT varying\n"
                  : "#version 100\nprecision mediump float;\n#define IN varying\n"
                    "#define FRAG_COLOUR gl_FragColor\n";
  if (f.version() >= qMakePair(3, 2))
    return vertex ? "#version 150\n#define IN in\n#define OUT out\n"
                  : "#version 150\n#define IN in\nout vec4 fragColour;\n"
                    "#define FRAG_COLOUR fragColour\n";
  return vertex ? "#version 120\n#define IN attribute\n#define OUT varying\n"
                : "#version 120\n#define IN varying\n#define FRAG_COLOUR gl_FragColor\n";
}

constexpr const char* kVertexShader = R"(
IN vec3 position;
IN vec3 normal;
IN vec4 colour;
uniform mat4 mvp;
uniform mat3 normalMatrix;
uniform float lit;
OUT vec4 shade;
void main() {
  gl_Position = mvp * vec4(position, 1.0);
  shade = colour;
  // Lines carry no normal: only faces are shaded.
  if (lit > 0.5) {
    vec3 n = normalize(normalMatrix * normal);
    float light = 0.5 + 0.5 * abs(dot(n, normalize(vec3(0.35, 0.55, 0.75))));
    shade = vec4(colour.rgb * light, colour.a);
  }
}
)";

constexpr const char* kFragmentShader = R"(
IN vec4 shade;
void main() { FRAG_COLOUR = shade; }
)";

// The normal is left at zero; lines are drawn with lit off, so the shader never normalizes it.
Vertex LineVertex(Vec3 p, Rgba c) {
  return {static_cast<float>(p.x),
          static_cast<float>(p.y),
          static_cast<float>(p.z),
          0,
          0,
          0,
          c.r,
          c.g,
          c.b,
          c.a};
}

}  // namespace

SceneFit FitScene(const Scene& scene, int width, int height) {
  SceneFit fit;
  const auto [lo, hi] = Bounds(scene);
  // The floor keeps the radius positive for a scene with no extent.
  fit.centre = (lo + hi) * 0.5;
  const Vec3 diagonal = hi - lo;
  fit.radius = std::max(
      0.5 * std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z),
      1e-9);
  // Z is up on the screen, so the fit uses the X extent across and the Z extent down, with 50
  // pixels of margin. For example, a 100 by 50 extent in a 650 by 350 widget gives min(600/100,
  // 300/50) = 6 pixels per unit. A flat scene or a tiny widget keeps the default base_scale.
  const double across = diagonal.x, down = diagonal.z;
  if (across > 0 && down > 0 && width > 50 && height > 50)
    fit.base_scale = std::min((width - 50) / across, (height - 50) / down);
  return fit;
}

ViewMatrices MakeViewMatrices(const ViewState& view, const SceneFit& fit, int width, int height) {
  ViewMatrices m;
  const double scale = view.zoom * fit.base_scale;
  // One ortho unit is one pixel, so scale turns world lengths into pixels. The depth range covers
  // the scaled diameter plus 10; for example, radius 10 at scale 6 gives ±130.
  const float depth = static_cast<float>(2 * fit.radius * std::max(scale, 1e-9) + 10);
  const float hw = static_cast<float>(width) / 2, hh = static_cast<float>(height) / 2;
  m.projection.ortho(-hw, hw, -hh, hh, -depth, depth);
  m.model_view.rotate(-90, 1, 0, 0);  // Z up on the screen
  // Holds only the Z-up turn, without the view's own angles.
  m.base_rotation = m.model_view;
  // QMatrix4x4 multiplies each transform on the right. Points are therefore translated first, then
  // scaled, then rotated about Z, Y and X, and finally turned by the base -90 degrees about X.
  m.model_view.rotate(static_cast<float>(view.angle_x), 1, 0, 0);
  m.model_view.rotate(static_cast<float>(view.angle_y), 0, 1, 0);
  m.model_view.rotate(static_cast<float>(view.angle_z), 0, 0, 1);
  m.model_view.scale(static_cast<float>(scale));
  const Vec3 t = view.translation - fit.centre;
  m.model_view.translate(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.z));
  return m;
}

QPointF ToPixels(const ViewMatrices& m, Vec3 p, int width, int height) {
  const QVector4D v = m.Mvp() * QVector4D(static_cast<float>(p.x), static_cast<float>(p.y),
                                          static_cast<float>(p.z), 1);
  // A w of zero is treated as 1, which avoids dividing by zero.
  const double w = v.w() != 0.0f ? static_cast<double>(v.w()) : 1.0;
  const double x = static_cast<double>(v.x()) / w, y = static_cast<double>(v.y()) / w;
  // Maps -1..1 to pixels with Y flipped, because pixel rows grow downward; (0,0) lands at the
  // widget's centre.
  return {(x * 0.5 + 0.5) * width, (0.5 - y * 0.5) * height};
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize() {
  if (QOpenGLContext::currentContext() == nullptr) {
    log_ = QStringLiteral("no current OpenGL context");
    return false;
  }
  initializeOpenGLFunctions();
  auto program = std::make_unique<QOpenGLShaderProgram>();
  bool ok =
      program->addShaderFromSourceCode(QOpenGLShader::Vertex, ShaderHeader(true) + kVertexShader);
  ok = ok && program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                              ShaderHeader(false) + kFragmentShader);
  // Locations take effect only if bound before link; they match the attribute indices that Upload
  // enables.
  program->bindAttributeLocation("position", 0);
  program->bindAttributeLocation("normal", 1);
  program->bindAttributeLocation("colour", 2);
  ok = ok && program->link();
  if (!ok) {
    log_ = program->log();
    return false;
  }
  // program_ is replaced only after every step succeeds; on failure, log_ holds the compile or
  // link message and the function returns early.
  program_ = std::move(program);
  // Creates one VAO and buffer for each of the five batches, the axes included.
  for (Batch* b : {&opaque_, &translucent_, &closed_, &lines_, &axes_}) {
    b->vao = std::make_unique<QOpenGLVertexArrayObject>();
    b->vao->create();
    b->vbo.create();
  }
  return true;
}

void SceneRenderer::Upload(Batch& batch, const std::vector<Vertex>& vertices) {
  batch.count = static_cast<int>(vertices.size());
  // The VAO is bound first so it records the buffer and attribute layout set below; callers bind
  // the program beforehand.
  batch.vao->bind();
  batch.vbo.bind();
  batch.vbo.allocate(vertices.data(), static_cast<int>(vertices.size() * sizeof(Vertex)));
  program_->enableAttributeArray(0);
  program_->enableAttributeArray(1);
  program_->enableAttributeArray(2);
  // Each vertex holds ten floats: position, normal and RGBA colour, read at their offsets in
  // Vertex.
  program_->setAttributeBuffer(0, GL_FLOAT, offsetof(Vertex, x), 3, sizeof(Vertex));
  program_->setAttributeBuffer(1, GL_FLOAT, offsetof(Vertex, nx), 3, sizeof(Vertex));
  program_->setAttributeBuffer(2, GL_FLOAT, offsetof(Vertex, r), 4, sizeof(Vertex));
  batch.vbo.release();
  batch.vao->release();
}

void SceneRenderer::SetMesh(const Mesh& mesh) {
  // With no program there are no VAOs to upload into, so the mesh is ignored.
  if (!Initialized()) return;
  program_->bind();
  Upload(opaque_, mesh.opaque);
  Upload(translucent_, mesh.translucent);
  Upload(closed_, mesh.translucent_closed);
  Upload(lines_, mesh.lines);
  program_->release();
}

void SceneRenderer::Draw(Batch& batch, unsigned mode, bool lit) {
  if (batch.count == 0) return;
  // Lines pass 0, so the shader skips the lighting that needs a normal.
  program_->setUniformValue("lit", lit ? 1.0f : 0.0f);
  batch.vao->bind();
  glDrawArrays(mode, 0, batch.count);
  batch.vao->release();
}

std::vector<OverlayText> SceneRenderer::Render(const ViewMatrices& m, int width, int height,
                                               double zoom_scale, bool axes) {
  std::vector<OverlayText> labels;
  glClearColor(1, 1, 1, 1);
  // The view is cleared even when setup failed, so it still shows white.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!Initialized()) return labels;
  program_->bind();
  program_->setUniformValue("mvp", m.Mvp());
  program_->setUniformValue("normalMatrix", m.model_view.normalMatrix());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // Faces a little behind their own edges.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Offset pushes filled faces slightly back, so edges at the same depth pass GL_LEQUAL instead of
  // flickering against them.
  glPolygonOffset(1, 1);
  Draw(opaque_, GL_TRIANGLES, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  Draw(lines_, GL_LINES, false);
  // Translucent faces over what is solid, without hiding each other.
  glEnable(GL_BLEND);
  // The frame stays opaque: a widget's frame is composed with its alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Depth writes are off: translucent faces are still hidden behind solid ones but do not hide
  // each other.
  glDepthMask(GL_FALSE);
  Draw(translucent_, GL_TRIANGLES, true);
  // Translucent blocks show their near faces only.
  glEnable(GL_CULL_FACE);
  // Back faces of closed translucent solids are culled, so only their near side blends over the
  // scene; counter-clockwise winding counts as the front.
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  Draw(closed_, GL_TRIANGLES, true);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Depth testing is off for the axes, so they stay visible over the mesh.
  glDisable(GL_DEPTH_TEST);
  if (axes) {
    // 80 pixels long whatever the zoom: X blue, Y green, depth (-Z) red.
    const double len = 80 / std::max(zoom_scale, 1e-12);
    const Vec3 o{0, 0, 0}, x{len, 0, 0}, y{0, len, 0}, d{0, 0, -len};
    const std::vector<Vertex> v = {LineVertex(o, kBlue),  LineVertex(x, kBlue),
                                   LineVertex(o, kGreen), LineVertex(y, kGreen),
                                   LineVertex(o, kRed),   LineVertex(d, kRed)};
    // Uploaded again every frame, because len changes with the zoom.
    Upload(axes_, v);
    Draw(axes_, GL_LINES, false);
    // Labels are returned rather than drawn; the caller places them as text at the axis tips.
    labels.push_back({ToPixels(m, x, width, height), QStringLiteral("X"), QColor(Qt::blue)});
    labels.push_back({ToPixels(m, y, width, height), QStringLiteral("Y"), QColor(0, 160, 0)});
    labels.push_back({ToPixels(m, d, width, height), QStringLiteral("D"), QColor(Qt::red)});
  }
  program_->release();
  return labels;
}

void SceneRenderer::Release() {
  for (Batch* b : {&opaque_, &translucent_, &closed_, &lines_, &axes_}) {
    // The context must be current; vao may already be null after an earlier Release.
    if (b->vao) b->vao->destroy();
    b->vao.reset();
    b->vbo.destroy();
    // A count of zero makes Draw skip the batch until the next upload.
    b->count = 0;
  }
  program_.reset();
}

}  // namespace korvex::drawings
