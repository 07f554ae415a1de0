#pragma once
// The recent-file list of the File menu: up to ten paths, most recent first.
#include <QString>
#include <QStringList>

namespace korvex::ui {

inline constexpr int kMaxRecentFiles = 10;

class RecentFiles {
 public:
  const QStringList& Paths() const noexcept { return paths_; }
  int Count() const noexcept { return static_cast<int>(paths_.size()); }
  void Set(const QStringList& paths);  // keeps the first ten non-empty paths

  // Puts `path` at the top: nothing if it is first already; moved up from
  // where it is; otherwise every entry moves down and the tenth is dropped.
  // True when the list changed.
  bool Add(const QString& path);
  // Drops `path` from the list; true when it was there.
  bool Remove(const QString& path);

  // The menu text of entry `index` (0-based): "n path", the path shortened
  // to the part after `current_dir` when it lies inside it.
  QString MenuText(int index, const QString& current_dir) const;

 private:
  QStringList paths_;
};

}  // namespace korvex::ui
