/*
 * Starts the one Qt application that the graphics plugins share, and puts in front of any earlier
 * message handler a filter that drops notes naming XDG_RUNTIME_DIR.
 */
#include "qt_session.h"

#include <QString>
#include <clocale>
#include <cstdio>

namespace korvex::run {
namespace {

QtMessageHandler previous_handler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (previous_handler) {
    previous_handler(type, context, text);
  } else {
    std::fputs(qPrintable(qFormatLogMessage(type, context, text)), stderr);
    std::fputc('\n', stderr);
  }
}

}  // namespace

std::unique_ptr<QGuiApplication> StartGraphics(int& argc, char** argv) {
  // Only the first call goes on, so the filter is installed once and previous_handler never points
  // back at the filter itself.
  if (QGuiApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  previous_handler = qInstallMessageHandler(FilterMessages);
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

}  // namespace korvex::run
