/*
 * Keeps the recently used paths newest first, capped at kMaxRecentFiles, and formats each one as a
 * numbered menu entry.
 */
#include "korvex/windows/recent_files.h"

#include <QDir>

namespace korvex::ui {

void RecentFiles::Set(const QStringList& paths) {
  paths_.clear();
  for (const QString& p : paths)
    if (!p.isEmpty() && paths_.size() < kMaxRecentFiles) paths_.append(p);
}

bool RecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return false;
  const auto i = paths_.indexOf(path);
  // A path that is already first changes nothing and returns false. Any other path moves to the
  // front.
  if (i == 0) return false;
  if (i > 0) paths_.removeAt(i);
  paths_.prepend(path);
  while (paths_.size() > kMaxRecentFiles) paths_.removeLast();
  return true;
}

bool RecentFiles::Remove(const QString& path) {
  return paths_.removeAll(path) > 0;
}

QString RecentFiles::MenuText(int index, const QString& current_dir) const {
  QString path = paths_.value(index);
  QString dir = QDir::cleanPath(current_dir);
  if (!dir.isEmpty() && !dir.endsWith('/')) dir += '/';
  // A path inside the current folder is shown relative to it: with "C:/work", "C:/work/a.kv5"
  // shows as "a.kv5". The size test keeps the folder itself from becoming empty.
  if (!dir.isEmpty() && path.startsWith(dir) && path.size() > dir.size())
    path = path.mid(dir.size());
  // "&" would mark a mnemonic in a menu.
  path.replace('&', "&&");
  // The tenth is "1&0": its mnemonic is 0, as "&1" is the first's.
  const QString number =
      index + 1 < 10 ? QStringLiteral("&%1").arg(index + 1) : QStringLiteral("1&0");
  return number + ' ' + QDir::toNativeSeparators(path);
}

}  // namespace korvex::ui
