/*
 * Builds QActions, all owned by the owner object, from rows that carry caption, icon, shortcuts,
 * tips, menu role, group and callbacks. Actions are kept by name, and rows naming the same group
 * share one QActionGroup made on first use. Rows with enabled, checked or visible callbacks become
 * rules that Update evaluates again, and every trigger runs its callback and then Update.
 */
#include "korvex/windows/command_table.h"

#include <QActionGroup>
#include <QObject>

namespace korvex::ui {

QAction* CommandTable::Add(CommandRow row) {
  auto* a = new QAction(row.caption, &owner_);
  a->setObjectName(row.name);
  if (!row.icon.isNull()) a->setIcon(row.icon);
  if (!row.shortcuts.isEmpty()) a->setShortcuts(row.shortcuts);
  if (!row.tool_tip.isEmpty()) a->setToolTip(row.tool_tip);
  if (!row.status_tip.isEmpty()) a->setStatusTip(row.status_tip);
  a->setMenuRole(row.role);
  if (row.checked) a->setCheckable(true);
  if (!row.group.isEmpty()) {
    // The reference is to the map slot, so the group made here is stored for later rows.
    QActionGroup*& group = groups_[row.group];
    if (!group) group = new QActionGroup(&owner_);
    group->addAction(a);
  }
  if (row.run)
    QObject::connect(a, &QAction::triggered, &owner_, [this, run = row.run](bool on) {
      run(on);
      Update();
    });
  actions_.insert(row.name, a);
  // Rows without any state callback are left out of the rules, and Update never touches them.
  if (row.enabled || row.checked || row.visible)
    rules_.push_back({a, std::move(row.enabled), std::move(row.checked), std::move(row.visible)});
  return a;
}

QList<QAction*> CommandTable::Group(const QString& group) const {
  const auto it = groups_.find(group);
  return it == groups_.end() ? QList<QAction*>{} : it.value()->actions();
}

void CommandTable::Update() {
  // A signal from setVisible, setEnabled or setChecked that leads back here returns at once
  // instead of recursing.
  if (updating_) return;
  updating_ = true;
  for (const Rules& r : rules_) {
    if (r.visible) r.action->setVisible(r.visible());
    if (r.enabled) r.action->setEnabled(r.enabled());
    if (r.checked) r.action->setChecked(r.checked());
  }
  updating_ = false;
}

}  // namespace korvex::ui
