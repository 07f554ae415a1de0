/*
 * Builds QActions from CommandSpec records and keeps their state rules. Each action is filed by
 * name, joined to a shared QActionGroup when its spec names one, and runs spec.run when triggered,
 * after which Update applies every rule again.
 */
#include "korvex/ui/command_table.h"

#include <QActionGroup>
#include <QObject>

namespace korvex::ui {

QAction* CommandTable::Add(CommandSpec spec) {
  auto* a = new QAction(spec.caption, &owner_);
  a->setObjectName(spec.name);
  if (!spec.icon.isNull()) a->setIcon(spec.icon);
  if (!spec.shortcuts.isEmpty()) a->setShortcuts(spec.shortcuts);
  if (!spec.tool_tip.isEmpty()) a->setToolTip(spec.tool_tip);
  if (!spec.status_tip.isEmpty()) a->setStatusTip(spec.status_tip);
  a->setMenuRole(spec.role);
  if (spec.checked) a->setCheckable(true);
  if (!spec.group.isEmpty()) {
    QActionGroup*& group = groups_[spec.group];
    if (!group) group = new QActionGroup(&owner_);
    group->addAction(a);
  }
  if (spec.run)
    QObject::connect(a, &QAction::triggered, &owner_, [this, run = spec.run](bool on) {
      run(on);
      Update();
    });
  actions_.insert(spec.name, a);
  // Only actions with at least one rule are kept in rules_, so Update touches no others.
  if (spec.enabled || spec.checked || spec.visible)
    rules_.push_back(
        {a, std::move(spec.enabled), std::move(spec.checked), std::move(spec.visible)});
  return a;
}

QList<QAction*> CommandTable::Group(const QString& group) const {
  const auto it = groups_.find(group);
  return it == groups_.end() ? QList<QAction*>{} : it.value()->actions();
}

void CommandTable::Update() {
  // A call made while the rules are being applied returns at once.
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
