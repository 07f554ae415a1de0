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

void QuietQtRuntimeNotes() {
  const QtMessageHandler current = qInstallMessageHandler(FilterMessages);
  // Already ours (installed by the other plugin's copy of this file, or
  // twice by one): keep the handler that was there before.
  if (current != FilterMessages && previous_handler == nullptr) previous_handler = current;
}

void KeepClassicNumbers() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace korvex::run
