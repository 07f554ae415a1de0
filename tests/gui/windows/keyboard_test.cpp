// The keyboard in every window: with the main window alone and with each
// kind of child window active, no key is claimed twice (the main window's
// shortcuts, the child's own, the letters of the menu bars, buttons and
// labelled fields), the mnemonics within each menu are unique, and every
// menu command that has a toolbar button has a mnemonic.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <map>
#include <utility>

#include "korvex/windows/data_edit.h"
#include "main_window_fixture.h"

using korvex::ui::test::MainWindowFixture;

namespace {

// The letter a caption's "&" marks, upper case; empty when there is none.
QString Mnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text.mid(i + 1, 1).toUpper();
  }
  return {};
}

bool Inside(const QWidget* w, const QWidget* outer) {
  return w && outer && (w == outer || outer->isAncestorOf(w));
}

// Which keys are claimed, and by what, while `active` (a child window, or
// null) is the active child of the main window `main`.
class Claims {
 public:
  Claims(QWidget& main, QWidget* active) : main_(main), active_(active) {}

  void Collect() {
    for (QAction* a : main_.findChildren<QAction*>())
      if (a->isVisible() && Live(a->shortcutContext(), AssociatedWidgets(a)))
        for (const QKeySequence& k : a->shortcuts()) Claim(k, Owner(a));
    for (QShortcut* s : main_.findChildren<QShortcut*>())
      if (auto* parent = qobject_cast<QWidget*>(s->parent());
          s->isEnabled() && Live(s->context(), {parent}))
        for (const QKeySequence& k : s->keys()) Claim(k, "shortcut of " + Name(parent));
    // The mnemonics of the buttons and labelled fields of the active child
    // (Qt gives them the keys of the whole main window).
    if (active_) {
      for (QAbstractButton* b : active_->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(active_) && !Mnemonic(b->text()).isEmpty())
          Claim(QKeySequence(QStringLiteral("Alt+") + Mnemonic(b->text())),
                "button \"" + b->text() + "\"");
      for (QLabel* l : active_->findChildren<QLabel*>())
        if (l->buddy() && l->isVisibleTo(active_) && !Mnemonic(l->text()).isEmpty())
          Claim(QKeySequence(QStringLiteral("Alt+") + Mnemonic(l->text())),
                "label \"" + l->text() + "\"");
    }
    // The mnemonics of every menu bar in reach.
    for (QMenuBar* bar : main_.findChildren<QMenuBar*>())
      if (Live(Qt::WindowShortcut, {bar}))
        for (QAction* a : bar->actions())
          if (a->isVisible() && !Mnemonic(a->text()).isEmpty())
            Claim(QKeySequence(QStringLiteral("Alt+") + Mnemonic(a->text())),
                  "menu \"" + a->text() + "\" (" + Name(bar->parentWidget()) + ")");
  }

  // "Ctrl+S: A, B" for every key claimed more than once.
  QStringList Duplicates() const {
    QStringList out;
    for (const auto& [key, owners] : claims_)
      if (owners.size() > 1) out << key + ": " + owners.join(", ");
    return out;
  }

 private:
  static QList<const QWidget*> AssociatedWidgets(const QAction* a) {
    QList<const QWidget*> widgets;
    for (QObject* o : a->associatedObjects())
      if (auto* w = qobject_cast<QWidget*>(o)) widgets << w;
    return widgets;
  }
  // Whether a shortcut of `context` on `widgets` takes keys while `active_`
  // is the active child, as Qt decides it: a menu's shortcuts live where
  // the menu drops from (a menu that drops from nowhere, such as a window's
  // system menu, gives its keys to nobody).
  bool Live(Qt::ShortcutContext context, const QList<const QWidget*>& widgets) const {
    for (const QWidget* w : widgets) {
      if (auto* menu = qobject_cast<const QMenu*>(w)) {
        if (Live(context, AssociatedWidgets(menu->menuAction()))) return true;
        continue;
      }
      if (!w->isVisibleTo(&main_)) continue;
      // Within a child window only the active child's take keys.
      const QWidget* child = w;
      while (child && !qobject_cast<const QMdiSubWindow*>(child)) child = child->parentWidget();
      if (child && child != active_) continue;
      if (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut) return true;
      if (Inside(w, active_)) return true;
    }
    return false;
  }
  static QString Name(const QObject* o) {
    return o ? (o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName())
             : QString("?");
  }
  static QString Owner(const QAction* a) {
    return QStringLiteral("\"%1\" (%2)").arg(a->text(), Name(a->parent()));
  }
  void Claim(const QKeySequence& key, const QString& owner) {
    claims_[key.toString(QKeySequence::PortableText)] << owner;
  }

  QWidget& main_;
  QWidget* active_;
  std::map<QString, QStringList> claims_;
};

// "Menu: letter X for A, B" for every letter used twice in one menu, and
// every menu of `bar` (and their submenus) looked at.
QStringList MenuDuplicates(const QList<QAction*>& actions, const QString& where) {
  QStringList out;
  std::map<QString, QStringList> letters;
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString m = Mnemonic(a->text());
    if (!m.isEmpty()) letters[m] << a->text();
    if (QMenu* sub = a->menu()) out << MenuDuplicates(sub->actions(), where + " > " + a->text());
  }
  for (const auto& [letter, texts] : letters)
    if (texts.size() > 1) out << where + ": " + letter + " for " + texts.join(", ");
  return out;
}

}  // namespace

class KeyboardTest : public QObject, MainWindowFixture {
  Q_OBJECT

  QMdiArea* Area() { return Form().findChild<QMdiArea*>(); }

  QStringList Duplicates() {
    QCoreApplication::processEvents();
    QMdiSubWindow* active = Area()->activeSubWindow();
    Claims claims(Form(), active);
    claims.Collect();
    QStringList out = claims.Duplicates();
    for (QMenuBar* bar : Form().findChildren<QMenuBar*>())
      if (bar->isVisibleTo(&Form())) out << MenuDuplicates(bar->actions(), Name(bar));
    return out;
  }
  static QString Name(QWidget* w) {
    const QWidget* window = w->parentWidget() ? w->parentWidget() : w;
    return window->objectName().isEmpty() ? window->metaObject()->className()
                                          : window->objectName();
  }

  // The cantilever example, run, so that every command has its window.
  void OpenAndRun() {
    QVERIFY(Form().OpenFileByName(
        Copy(Example("cantilever-sheet-pile/cantilever.kv5d"), "cantilever.kv5d")));
    Form().RunAnalysis();
    Form().WaitForRun();
    Form().SetEditorPath(QString());
    // The soil tables in use, and every option with a dialog on, so that
    // their windows open too.
    Doc().Edit("Soil", [](auto& p) {
      p.GeneratePYCurves = true;
      p.ApplyAdditionalSurcharge = true;
      p.ApplyConcentratedLoads = true;
      p.ApplyTiebacks = true;
      p.ApplyLateralSprings = true;
    });
    Form().show();
  }

 private slots:
  void initTestCase() { StartSession(); }
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  void noKeyIsClaimedTwiceInAnyWindow() {
    OpenAndRun();
    const QStringList alone = Duplicates();
    QVERIFY2(alone.isEmpty(), qPrintable("main window:\n" + alone.join('\n')));
    struct Case {
      const char* window;
      std::vector<const char*> commands;  // triggered in turn; the last is active
    };
    const Case cases[] = {
        {"table window", {"DataAxLoads"}},
        {"Wall Properties", {"DataProp"}},
        {"Project Title", {"DataTitle"}},
        {"Wall Configuration", {"DataCSD"}},
        {"Additional Surcharge", {"DataRebar"}},
        {"Concentrated Loads", {"DataBoundCond"}},
        {"Tieback", {"TiebackGroundAnchorData1"}},
        {"Lateral Springs", {"DataSoilSpring"}},
        {"text-editor option", {"OptionofTexeEditor1"}},
        {"report viewer", {"CompOutput"}},
        {"graph window", {"CompDef"}},
        {"two graph windows", {"CompDef", "CompMom"}},
        {"graph of three panels", {"DefMomShear"}},
        {"side view", {"CompLayers"}},
        {"undo history", {"EditHistory"}},
    };
    QStringList found;
    for (const Case& c : cases) {
      for (const char* command : c.commands) {
        QVERIFY2(A(command)->isEnabled(), command);
        A(command)->trigger();
      }
      QVERIFY2(Area()->activeSubWindow(), c.window);
      for (const QString& d : Duplicates()) found << QString(c.window) + ": " + d;
      Area()->closeAllSubWindows();
      QCoreApplication::processEvents();
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
  }

  // Alt and a letter of the menu bar open its menu whatever window is
  // active: Alt+F is File and Alt+D is Data with Wall Configuration active
  // and its free height being typed; the field keeps its text and the
  // keys after go to the menu.
  void altLettersOfTheMenuBarOpenItsMenus() {
    OpenAndRun();
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    A("DataCSD")->trigger();
    QWidget* csd = Area()->activeSubWindow()->widget();
    QCOMPARE(csd->windowTitle(), QString("Wall Configuration"));
    auto* height = csd->findChild<korvex::ui::TDataEdit*>("FreeHeight");
    auto* dwb = csd->findChild<korvex::ui::TDataEdit*>("WaterDepthBackfill");
    QTest::mouseClick(height, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), height);
    const QString dwb_text = dwb->text();
    // Each twice: a key two things share goes to each in turn.
    for (const auto& [letter, menu] :
         {std::pair{Qt::Key_F, "FileMenu"}, std::pair{Qt::Key_D, "DataMenu"},
          std::pair{Qt::Key_F, "FileMenu"}, std::pair{Qt::Key_D, "DataMenu"}}) {
      QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
      QTRY_COMPARE(QApplication::activePopupWidget(), Form().Menu(menu));
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
      QCOMPARE(dwb->text(), dwb_text);
      // Escape leaves the menu bar; the field has the keys again.
      if (QApplication::focusWidget() != height)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QCOMPARE(QApplication::focusWidget(), height);
    }
  }

  // The letters of one menu are unique in every state the menus show
  // (short-term items or the long-term submenus, staged or not).
  void menuMnemonicsAreUniqueInEveryState() {
    const std::vector<std::function<void(korvex::project::TProgramData&)>> states = {
        [](auto&) {},
        [](auto& p) { p.LongTermAnalysis = true; },
        [](auto& p) {
          p.LongTermAnalysis = false;
          p.StageCount = 3;
        },
    };
    for (const auto& state : states) {
      Doc().Edit("State", state);
      const QStringList duplicates = MenuDuplicates(Form().menuBar()->actions(), "menu bar");
      QVERIFY2(duplicates.isEmpty(), qPrintable(duplicates.join('\n')));
    }
  }

  void everyMenuCommandWithAToolbarButtonHasAMnemonic() {
    QList<QAction*> in_menus;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
      for (QAction* a : m->actions()) {
        in_menus << a;
        if (a->menu()) walk(a->menu());
      }
    };
    for (QAction* a : Form().menuBar()->actions())
      if (a->menu()) walk(a->menu());
    int checked = 0;
    for (QToolBar* bar : Form().findChildren<QToolBar*>())
      for (QAction* a : bar->actions()) {
        if (a->isSeparator() || !in_menus.contains(a)) continue;
        ++checked;
        QVERIFY2(!Mnemonic(a->text()).isEmpty(), qPrintable(a->objectName()));
      }
    QVERIFY(checked >= 10);
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
