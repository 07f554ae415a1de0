/*
 * Entry points that work outside the drawing windows: a cached test of whether the platform can
 * host OpenGL, factories for the side and 3-D view windows, and off-screen pictures. Render3DImage
 * builds and fits the scene, draws it through a SceneRenderer into a multisampled framebuffer,
 * then paints the axis labels over the read-back image with QPainter. Save3DView picks a factor
 * with PictureFactor, renders the oblique view and adds a caption before saving.
 */
#include "korvex/drawings/drawings.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "korvex/project/program_data.h"

namespace korvex::drawings {

// The answer is kept after the first real test. With no application yet it returns false without
// keeping it, so a later call can still test. Otherwise a context must be created and made current
// on an off-screen surface.
bool CanHostOpenGL() {
  static std::optional<bool> known;
  if (known) return *known;
  if (QGuiApplication::instance() == nullptr) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
    known = false;
    return false;
  }
  QOpenGLContext context;
  QOffscreenSurface surface;
  bool ok = context.create();
  if (ok) {
    // The surface takes the context's actual format so that makeCurrent can pair the two.
    surface.setFormat(context.format());
    surface.create();
    ok = surface.isValid() && context.makeCurrent(&surface);
    if (ok) context.doneCurrent();
  }
  known = ok;
  return ok;
}

QString OpenGLPlaceholderText() {
  return QStringLiteral(
      "The 3-D view needs OpenGL, which this display does not provide.\n\n"
      "Run KORVEX on a desktop with OpenGL graphics to see the wall in 3-D. "
      "The side view (View Wall Geometry), the graphs and the report work here as usual.");
}

QWidget* OpenSideView(const project::TProgramData& project, QWidget* parent) {
  return new TDlgSideView(project, parent);
}

TDlgView3D* Open3DView(const project::TProgramData& project, const DeflectionProfile* profile,
                       QWidget* parent) {
  return new TDlgView3D(project, profile, parent);
}

ViewState ObliqueView() {
  ViewState v;
  v.angle_x = 20;
  v.angle_z = -35;
  v.zoom = 0.8;
  return v;
}

QImage Render3DImage(const project::TProgramData& project, const SceneOptions& options,
                     const DeflectionProfile* profile, const ViewState& view, int width,
                     int height) {
  // Returns a null image when OpenGL is missing, the size is not positive or any set-up step
  // fails; callers test isNull.
  if (!CanHostOpenGL() || width <= 0 || height <= 0) return {};
  QOpenGLContext context;
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setDepthBufferSize(24);
  context.setFormat(format);
  if (!context.create()) return {};
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) return {};
  QImage image;
  std::vector<OverlayText> labels;
  {
    QOpenGLFramebufferObjectFormat fbo_format;
    fbo_format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fbo_format.setSamples(4);
    QOpenGLFramebufferObject fbo(width, height, fbo_format);
    if (fbo.isValid() && fbo.bind()) {
      SceneRenderer renderer;
      if (renderer.Initialize()) {
        const Scene scene = BuildScene(project, options, profile);
        renderer.SetMesh(Tessellate(scene));
        const SceneFit fit = FitScene(scene, width, height);
        const ViewMatrices m = MakeViewMatrices(view, fit, width, height);
        context.functions()->glViewport(0, 0, width, height);
        labels = renderer.Render(m, width, height, view.zoom * fit.base_scale, true);
        // glFinish waits for the drawing to end before the pixels are read back.
        context.functions()->glFinish();
        fbo.release();
        image = fbo.toImage();
        renderer.Release();
      }
    }
  }
  context.doneCurrent();
  if (image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont f = painter.font();
  f.setBold(true);
  // The label size follows the image: height / 60 pixels, at least 12, so 1000 rows give 16.
  f.setPixelSize(std::max(12, height / 60));
  painter.setFont(f);
  for (const OverlayText& t : labels) {
    painter.setPen(t.colour);
    painter.drawText(t.at + QPointF(3, -3), t.text);
  }
  return image;
}

// Draws the largest deflection at about a tenth of the wall length (nodes times increment),
// rounded down to one significant digit. For example, a length of 30 and a deflection of 0.04 give
// a target of 75, g = 10 and a factor of 70. No deflection or no length gives 1. The max with 1
// keeps the leading digit off 0 if log10 rounds a target just below a power of ten up a decade.
double PictureFactor(const project::TProgramData& project, const DeflectionProfile& profile) {
  double largest = 0;
  for (const ProfilePoint& p : profile) largest = std::max(largest, std::abs(p.deflection));
  const double length = project.NodeCount * project.IncrementLength;
  if (!(largest > 0) || !(length > 0)) return 1;
  const double target = 0.1 * length / largest;
  const double g = std::pow(10.0, std::floor(std::log10(target)));
  return std::max(1.0, std::floor(target / g)) * g;
}

bool Save3DView(const project::TProgramData& project, const DeflectionProfile& profile,
                const std::string& path, int width, int height) {
  SceneOptions options;
  // More than one profile point counts as results, and then both shapes are drawn at the picture
  // factor. Otherwise the default options apply.
  if (profile.size() > 1) {
    options.show_deformed = true;
    options.show_undeformed = true;
    options.factor = PictureFactor(project, profile);
  }
  QImage image = Render3DImage(project, options, &profile, ObliqueView(), width, height);
  if (image.isNull()) return false;
  if (options.show_deformed) {
    QPainter painter(&image);
    QFont f = painter.font();
    // The caption is height / 55 pixels high, at least 12, and sits at the bottom right with a 12
    // by 8 pixel margin.
    f.setPixelSize(std::max(12, height / 55));
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, width - 12, height - 8), Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Deformed shape, deflection \u00d7 %1")
                         .arg(QLocale::c().toString(options.factor, 'g', 15)));
  }
  // The file format follows the path's extension; the call returns false when the file cannot be
  // written.
  return image.save(QString::fromStdString(path));
}

}  // namespace korvex::drawings
