// The keyboard in the window's fields and on its buttons: a key pressed with Alt (or Meta) held
// types nothing into the sheet, the count, the user id, the password, the message or the three
// fields of "COUL 1", while an AltGr character still types; Return and Enter on a focused button
// press it, in the main window and in the large view. Each case is tried with
// Qt Test's key events and, where xdotool is at hand (QUELLOR_TEST_XDOTOOL), with real key presses
// on this test's X server, the way a user's keyboard delivers them.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "form1.h"
#include "large_view.h"
#include "native.h"
#include "start_up.h"
#include "tank_global.h"
#include "window_driver.h"

namespace {

using window_test::MemoLines;

constexpr int kPageQuellor = 0;
constexpr int kPageCoul = 1;
constexpr int kPageVana = 2;
constexpr int kPageMail = 4;

struct TField {
  const char* name;
  int page;
};

const TField kFields[] = {{"m_VanaSource", kPageVana}, {"e_IterCount", kPageVana},
                          {"e_userid", kPageQuellor},  {"e_password", kPageQuellor},
                          {"email", kPageMail},        {"Edit1", kPageCoul},
                          {"Edit2", kPageCoul},        {"Edit3", kPageCoul}};

}  // namespace

class TWindowKeysTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void altHeldTypesNothing_data();
  void altHeldTypesNothing();
  void realAltKeyTypesNothing_data();
  void realAltKeyTypesNothing();
  void realAltGrCharacterTypes_data();
  void realAltGrCharacterTypes();
  void altKeepsTheSheetReadable();

  void returnPressesTheFocusedButton_data();
  void returnPressesTheFocusedButton();
  void realReturnPressesReSet();
  void returnOnEndCloses();
  void returnPressesTheLargeViewsButton_data();
  void returnPressesTheLargeViewsButton();

  void keysOpenThePicturesMenu_data();
  void keysOpenThePicturesMenu();

 private:
  QString FieldText(const char* name) const;
  // Focuses a field with the text cursor at its start.
  QWidget* FocusField(const TField& field) const;
  // Real key presses through xdotool; false where there is no xdotool.
  static bool XdoTool(const QStringList& arguments);
  QString xdotool_;
};

void TWindowKeysTest::initTestCase() {
  qputenv("LC_ALL", "C");
  SetUpApplication(*qApp);
  xdotool_ = qEnvironmentVariable("QUELLOR_TEST_XDOTOOL");
}

void TWindowKeysTest::init() {
  QVERIFY(OpenFreshWindow());
  Control<QPlainTextEdit>("email")->setPlainText(QStringLiteral("KONTROLA"));
}

void TWindowKeysTest::cleanup() {
  CloseWindow();
}

QString TWindowKeysTest::FieldText(const char* name) const {
  QWidget* field = Control<QWidget>(name);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->text();
  return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

QWidget* TWindowKeysTest::FocusField(const TField& field) const {
  ShowPage(field.page);
  QWidget* widget = Control<QWidget>(field.name);
  widget->setFocus(Qt::MouseFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->home(false);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->moveCursor(QTextCursor::Start);
  return widget;
}

bool TWindowKeysTest::XdoTool(const QStringList& arguments) {
  const QString xdotool = qEnvironmentVariable("QUELLOR_TEST_XDOTOOL");
  if (xdotool.isEmpty()) return false;
  QProcess process;
  process.start(xdotool, arguments);
  return process.waitForFinished(10000) && process.exitCode() == 0;
}

// ---- Alt held ----

void TWindowKeysTest::altHeldTypesNothing_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("types");
  struct TPress {
    const char* what;
    Qt::Key key;
    const char* text;  // UTF-8
    Qt::KeyboardModifiers modifiers;
    bool types;
  };
  const TPress presses[] = {
      {"Alt+R", Qt::Key_R, "r", Qt::AltModifier, false},
      {"Alt+Shift+R", Qt::Key_R, "R", Qt::AltModifier | Qt::ShiftModifier, false},
      {"Alt+5", Qt::Key_5, "5", Qt::AltModifier, false},
      {"Alt+E", Qt::Key_E, "e", Qt::AltModifier, false},
      {"Alt+Shift+H", Qt::Key_H, "H", Qt::AltModifier | Qt::ShiftModifier, false},
      {"Meta+R", Qt::Key_R, "r", Qt::MetaModifier, false},
      {"a plain r still types", Qt::Key_R, "r", Qt::NoModifier, true},
      // On X11 AltGr is the layout's third level, no Alt: Czech AltGr+Q gives a backslash,
      // Polish AltGr+A gives "ą".
      {"AltGr on X11: a Czech backslash", Qt::Key_Backslash, "\\", Qt::NoModifier, true},
      {"AltGr on X11: a Polish a-ogonek", Qt::Key_A, "\xc4\x85", Qt::NoModifier, true},
      // On Windows AltGr arrives as Ctrl+Alt.
      {"AltGr as Ctrl+Alt: a Polish l-stroke", Qt::Key_L, "\xc5\x82",
       Qt::ControlModifier | Qt::AltModifier, true},
  };
  for (const TField& field : kFields) {
    for (const TPress& press : presses) {
      QTest::addRow("%s in %s", press.what, field.name)
          << field.name << field.page << int(press.key) << QString::fromUtf8(press.text)
          << int(press.modifiers) << press.types;
    }
  }
}

void TWindowKeysTest::altHeldTypesNothing() {
  QFETCH(QString, field);
  QFETCH(int, page);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, modifiers);
  QFETCH(bool, types);
  const QByteArray name = field.toLatin1();
  const QString before = FieldText(name.constData());
  QWidget* widget = FocusField({name.constData(), page});
  QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
  QCOMPARE(FieldText(name.constData()), types ? text + before : before);
}

void TWindowKeysTest::realAltKeyTypesNothing_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("page");
  for (const TField& field : kFields) QTest::newRow(field.name) << field.name << field.page;
}

void TWindowKeysTest::realAltKeyTypesNothing() {
  QFETCH(QString, field);
  QFETCH(int, page);
  if (xdotool_.isEmpty()) QSKIP("no xdotool to press real keys with");
  const QByteArray name = field.toLatin1();
  const QString before = FieldText(name.constData());
  FocusField({name.constData(), page});
  QVERIFY(XdoTool({"key", "--clearmodifiers", "alt+r"}));
  QTest::qWait(150);
  QCOMPARE(FieldText(name.constData()), before);
  // The same key without Alt does reach the field.
  QVERIFY(XdoTool({"key", "r"}));
  QTRY_COMPARE(FieldText(name.constData()), QStringLiteral("r") + before);
}

void TWindowKeysTest::realAltGrCharacterTypes_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("character");
  QTest::newRow("Polish AltGr+A") << "pl"
                                  << "ISO_Level3_Shift+a"
                                  << "\u0105";
  QTest::newRow("Czech AltGr+Q") << "cz"
                                 << "ISO_Level3_Shift+q"
                                 << "\\";
}

void TWindowKeysTest::realAltGrCharacterTypes() {
  QFETCH(QString, layout);
  QFETCH(QString, keys);
  QFETCH(QString, character);
  const QString setxkbmap = qEnvironmentVariable("QUELLOR_TEST_SETXKBMAP");
  if (xdotool_.isEmpty() || setxkbmap.isEmpty()) QSKIP("no xdotool or setxkbmap");
  // This test's own X server: changing its layout touches nothing else.
  QVERIFY(QProcess::execute(setxkbmap, {layout}) == 0);
  const auto restore = qScopeGuard([&] { QProcess::execute(setxkbmap, {"us"}); });
  QTest::qWait(200);  // the client's keymap follows the server's
  for (const TField& field : kFields) {
    const QString before = FieldText(field.name);
    FocusField(field);
    QVERIFY(XdoTool({"key", keys}));
    QTRY_COMPARE(FieldText(field.name), character + before);
  }
}

// The fault the mend is for: "A = r4.60…" read as A = 0, and "ReSet" faulting.
void TWindowKeysTest::altKeepsTheSheetReadable() {
  auto* sheet = static_cast<QPlainTextEdit*>(FocusField({"m_VanaSource", kPageVana}));
  QTextCursor cursor = sheet->textCursor();
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);  // after "A = "
  sheet->setTextCursor(cursor);
  QTest::keyClick(sheet, Qt::Key_R, Qt::AltModifier);
  QCOMPARE(MemoLines(sheet).first(), QStringLiteral("A = 4.60E+0000[m]"));
  window_test::TBoxCloser closer(form_.get());
  Click("cb_Reset");
  QCOMPARE(closer.Texts(), QStringList());
  QCOMPARE(double(extended::ToLongDouble(Tank().TankSide)), 4.6);
}

// ---- Return on a button ----

void TWindowKeysTest::returnPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("shows");  // what the press did
  const int none = Qt::NoModifier;
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("Return on ReSet sets up")
      << "cb_Reset" << int(Qt::Key_Return) << none << "Iterating enabled";
  QTest::newRow("Enter on ReSet sets up")
      << "cb_Reset" << int(Qt::Key_Enter) << keypad << "Iterating enabled";
  QTest::newRow("Return on Iterating runs")
      << "cb_Continue" << int(Qt::Key_Return) << none << "Poc.Iteraci = 300";
  QTest::newRow("Enter on Iterating runs")
      << "cb_Continue" << int(Qt::Key_Enter) << keypad << "Poc.Iteraci = 300";
  QTest::newRow("Return on Make e-mail writes the answer")
      << "cd_Evalute" << int(Qt::Key_Return) << none << "18 lines";
  QTest::newRow("Enter on Make e-mail writes the answer")
      << "cd_Evalute" << int(Qt::Key_Enter) << keypad << "18 lines";
  QTest::newRow("Space still presses ReSet")
      << "cb_Reset" << int(Qt::Key_Space) << none << "Iterating enabled";
}

void TWindowKeysTest::returnPressesTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, shows);
  if (button != QLatin1String("cb_Reset")) Click("cb_Reset");
  auto* pressed = Control<QPushButton>(qPrintable(button));
  ShowPage(kPageVana);
  pressed->setFocus(Qt::TabFocusReason);
  QCOMPARE(QApplication::focusWidget(), pressed);
  QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  if (shows == QLatin1String("Iterating enabled")) {
    QVERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
  } else if (shows == QLatin1String("18 lines")) {
    QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")).size(), 18);
    QCOMPARE(Control<QTabWidget>("tab")->currentIndex(), kPageMail);
  } else {
    QCOMPARE(Control<QLabel>("l_IterCount")->text(), shows);
  }
}

void TWindowKeysTest::realReturnPressesReSet() {
  if (xdotool_.isEmpty()) QSKIP("no xdotool to press real keys with");
  auto* reset = Control<QPushButton>("cb_Reset");
  reset->setFocus(Qt::TabFocusReason);
  QVERIFY(XdoTool({"key", "Return"}));
  QTRY_VERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
  auto* iterate = Control<QPushButton>("cb_Continue");
  iterate->setFocus(Qt::TabFocusReason);
  QVERIFY(XdoTool({"key", "KP_Enter"}));
  QTRY_COMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci = 300"));
  QCOMPARE(QApplication::focusWidget(), iterate);  // the focus stays for the next press
}

// As in the program: the press and the closing happen inside the event loop, which closing the
// main window ends.
void TWindowKeysTest::returnOnEndCloses() {
  QTimer start;
  start.setSingleShot(true);
  connect(&start, &QTimer::timeout, form_.get(), [this] {
    auto* end = Control<QPushButton>("cb_end");
    end->setFocus(Qt::TabFocusReason);
    QTest::keyClick(end, Qt::Key_Return);
  });
  start.start(0);
  // A Return that pressed nothing would leave the loop running: end it, and fail.
  bool closedByReturn = true;
  QTimer::singleShot(5000, form_.get(), [&] {
    closedByReturn = false;
    form_->close();
  });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(closedByReturn);
  QVERIFY(!form_->isVisible());
}

void TWindowKeysTest::returnPressesTheLargeViewsButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("presses");
  QTest::newRow("Return on Save image asks where")
      << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
  QTest::newRow("Enter on Save image asks where")
      << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
  QTest::newRow("Space still presses Save image")
      << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
  QTest::newRow("Ctrl+Return presses nothing")
      << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
}

void TWindowKeysTest::returnPressesTheLargeViewsButton() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, presses);
  auto* view = TriggerLargeView();
  QVERIFY(view != nullptr);
  QVERIFY(QTest::qWaitForWindowActive(view));
  int asked = 0;
  view->SetSavePathAsker([&asked] {
    ++asked;
    return QString();  // cancelled: nothing is written
  });
  auto* save = view->findChild<QPushButton*>(QStringLiteral("largeSave"));
  view->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), view);
  save->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(QApplication::focusWidget(), save);
  QTest::keyClick(save, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(asked == 1, presses);
  QCOMPARE(QApplication::focusWidget(), save);
}

// ---- The picture's context menu from the keyboard ----

void TWindowKeysTest::keysOpenThePicturesMenu_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  // xdotool's name; empty: Qt Test's event only. The Menu key is tried for real only: the
  // platform makes its press a context menu request, which Qt Test's key event is not.
  QTest::addColumn<QString>("realKey");
  QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << QString();
  QTest::newRow("a real Menu key") << 0 << 0 << QStringLiteral("Menu");
  QTest::newRow("a real Shift+F10") << 0 << 0 << QStringLiteral("shift+F10");
}

void TWindowKeysTest::keysOpenThePicturesMenu() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, realKey);
  if (!realKey.isEmpty() && xdotool_.isEmpty()) QSKIP("no xdotool to press real keys with");
  ShowPage(kPageVana);
  auto* picture = Control<QWidget>("pb_vana");
  QVERIFY(QTest::qWaitForWindowExposed(picture->window()));
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
  QCOMPARE(QApplication::focusWidget(), picture);  // a click gives it the focus
  // Each menu that opens is read and closed; a key that opened it twice would show here.
  QList<QStringList> menusSeen;
  bool menuOpen = false;
  QTimer watch;
  connect(&watch, &QTimer::timeout, this, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const bool wasOpen = std::exchange(menuOpen, menu != nullptr && menu->isVisible());
    if (!menuOpen || wasOpen) return;
    QStringList entries;
    for (QAction* action : menu->actions()) entries << action->text();
    menusSeen << entries;
    menu->close();
    menuOpen = false;  // closed at once: a menu seen open at the next tick is another
  });
  watch.start(20);
  if (realKey.isEmpty()) {
    QTest::keyClick(picture, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  } else {
    QVERIFY(XdoTool({"key", "--clearmodifiers", realKey}));
  }
  QTRY_VERIFY(!menusSeen.isEmpty());
  QTest::qWait(300);
  // The mouse's menu, in its order: once, and nothing more.
  QCOMPARE(menusSeen, (QList<QStringList>{{"Save picture\u2026", "Open large view\u2026"}}));
}

QTEST_MAIN(TWindowKeysTest)
#include "window_keys_test.moc"
