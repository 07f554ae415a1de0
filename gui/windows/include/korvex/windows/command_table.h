#pragma once
// CommandTable: the commands of a window as one table. Each row names the
// command (the action's object name, which tests and settings use), gives
// its caption, shortcuts, icon, hints and what it does, and the rules for
// when it is enabled, checked and visible. Update() applies every rule at
// once, so menus and toolbar follow the state they describe instead of
// being set up in many places.
#include <QAction>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QActionGroup;
class QObject;

namespace korvex::ui {

struct CommandRow {
  QString name{};     // "FileSave"
  QString caption{};  // "&Save"
  QList<QKeySequence> shortcuts{};
  QIcon icon{};
  QString tool_tip{};
  QString status_tip{};
  // What the command does; `on` is the new check state of a checkable one.
  std::function<void(bool on)> run{};
  std::function<bool()> enabled{};  // unset: always
  std::function<bool()> checked{};  // set: a checkable command
  std::function<bool()> visible{};  // unset: always
  QString group{};                  // commands of one group are radio items
  QAction::MenuRole role = QAction::NoRole;
};

class CommandTable {
 public:
  explicit CommandTable(QObject& owner) : owner_(owner) {}
  // Makes the action of `row`; after it ran, every rule is applied again
  // (a refused change shows the state that holds).
  QAction* Add(CommandRow row);
  QAction* Action(const QString& name) const { return actions_.value(name); }
  QList<QAction*> Group(const QString& group) const;
  // Applies the enabling, check and visibility rules of every command.
  void Update();

 private:
  struct Rules {
    QAction* action;
    std::function<bool()> enabled, checked, visible;
  };
  QObject& owner_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QActionGroup*> groups_;
  std::vector<Rules> rules_;
  bool updating_ = false;
};

}  // namespace korvex::ui
