#pragma once
// Keeps a test's settings and run folders out of the user's: QSettings
// (native and INI) under the scratch folder's "settings", the run folder
// under its "cache", standard paths in test mode. Also where the main-window
// tests find the source tree and the built program.
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace korvex::ui::test {

inline void UseScratchSettings(const QTemporaryDir& scratch) {
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath("settings"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath("settings"));
  qputenv("XDG_CACHE_HOME", scratch.filePath("cache").toLocal8Bit());
}

// The source tree (examples, table definitions) and the folder of the built
// program and engine, as the test's environment gives them.
inline QString SourceDir() {
  return qEnvironmentVariable("KORVEX_SOURCE_DIR", KORVEX_SOURCE_DIR);
}
inline QString BinDir() {
  return qEnvironmentVariable("KORVEX_BIN_DIR");
}

// A file's bytes, or none when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace korvex::ui::test
