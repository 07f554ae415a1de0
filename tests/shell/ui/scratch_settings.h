#pragma once
// Keeps a test's settings and run folders out of the user's: QSettings
// (native and INI) under the scratch folder's "settings", the run folder
// under its "cache", standard paths in test mode.
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace korvex::ui::test {

inline void UseScratchSettings(const QTemporaryDir& scratch) {
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath("settings"));
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath("settings"));
  qputenv("XDG_CACHE_HOME", scratch.filePath("cache").toLocal8Bit());
}

}  // namespace korvex::ui::test
