// The window driven as a user drives it: clicks on the buttons and tabs, typing, the Tab key.
// Every test starts from a fresh window over a fresh tank, as a newly started program would.
// Expected pictures and labels come from the tank core run on its own, so the window is held to
// showing exactly what the core computed.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "form1.h"
#include "paint_box.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "start_up.h"
#include "surface.h"
#include "tank_global.h"
#include "window_driver.h"

namespace {

using window_test::DefaultSheetLines;
using window_test::MemoLines;
using window_test::TBoxCloser;
using window_test::TBoxSeen;

// Lower case matters: the tests compare colours as text, and QColor::name() gives its hex digits
// in lower case.
const QString kPanelBackground = QStringLiteral("#f0f0f0");

// A colour as the tests compare it: "#rrggbb".
QString ColourName(QRgb rgb) {
  // fromRgb drops the alpha byte, so a pixel read from a grabbed image and a colour from the tank
  // core compare equal whatever alpha either carries.
  return QColor::fromRgb(rgb).name();
}
// Brings a tank colour into Qt's byte order first, then goes through the overload above, so both
// kinds of colour end in the same text form. Naming QRgb explicitly picks that overload.
QString ColourName(tank::TColor colour) {
  return ColourName(QRgb{tank::ToArgb32(colour)});
}

// The tank and picture that the core computes on its own from the default sheet.
struct TReference {
  // The reference has a tank and surface of its own, so computing it leaves the window's tank and
  // picture alone, and the two results can be compared afterwards.
  std::unique_ptr<tank::TTank> tank = std::make_unique<tank::TTank>();
  tank::TSurface surface;
  // The change reported by the last run, or 0 when no run was asked for.
  std::int32_t maxDelta = 0;

  // Repeats what "ReSet" followed by presses of "Iterating" asks for: one set-up from the default
  // sheet, then runs of 300, the count that the window starts with. A test that types another
  // count can't be compared with this reference.
  explicit TReference(int runsOf300) {
    tank::SetUpTank(*tank, surface, tank::DefaultSheet());
    // Each call overwrites maxDelta, so after several runs it holds the last run's value and not
    // the largest over all of them.
    for (int k = 0; k < runsOf300; ++k) maxDelta = tank::RunRelaxation(*tank, surface, 300, {});
  }
};

// Records the progress bar's position each time it is painted.
class TPaintRecorder : public QObject {
 public:
  // The bar is watched from outside through an event filter. It is not owned and must outlive the
  // recorder, because the destructor still uses it. In the tests the bar belongs to the window,
  // which is closed in cleanup() after the local recorder has gone.
  explicit TPaintRecorder(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
  ~TPaintRecorder() override { bar_->removeEventFilter(this); }
  // The painted positions, each run of repeats taken once.
  QList<int> Steps() const { return steps_; }

 protected:
  // The filter sees the paint event before the bar does, so value() is the position about to be
  // drawn. Only neighbouring repeats are merged: paints at 0, 0, 1 give 0, 1, while a bar going
  // from 10 back to 0 gives both values.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == bar_ && event->type() == QEvent::Paint &&
        (steps_.isEmpty() || steps_.last() != bar_->value())) {
      steps_ << bar_->value();
    }
    // False passes the event on; with true the bar would no longer paint itself.
    return false;
  }

 private:
  QProgressBar* bar_;
  QList<int> steps_;
};

}  // namespace

// Qt Test runs each private slot as a test, taking its rows from the slot of the same name ending
// in _data, and calls init() and cleanup() around every row, so no row sees what another did to
// the window. Helpers such as Do() therefore stand outside the slots section, or they would be
// taken for tests. QObject has to be the first base class for moc.
class TWindowTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startTexts_data();
  void startTexts();
  void startButtons_data();
  void startButtons();
  void startPages_data();
  void startPages();
  void startSheetIsTheDefaultSheet();
  void startProgressIsEmpty();
  void startPictureShowsOnlyThePanel();
  void startPasswordShowsMaskOnly();
  void windowTitlePlaceAndSize();
  void applicationNameFollowsTheProgramFile();

  void controlPlaces_data();
  void controlPlaces();
  void fonts_data();
  void fonts();
  void tabOrder_data();
  void tabOrder();
  void growingKeepsPlacesShrinkingScrolls_data();
  void growingKeepsPlacesShrinkingScrolls();

  void resetDrawsTheTank_data();
  void resetDrawsTheTank();
  void resetEnablesIterating();
  void runShowsWhatTheCoreComputed();
  void runMarksProbesWhite_data();
  void runMarksProbesWhite();
  void runProgressIsPaintedStepByStep();
  void runsAddUp_data();
  void runsAddUp();
  void iteratingKeepsTheKeyboardFocus();

  void makeEmail_data();
  void makeEmail();
  void makeEmailTwiceGivesOneMessage();
  void makeEmailUsesTheEnvironmentsSeparator();
  void typedPasswordShowsMaskedAndComesOutExactly();

  void faultShowsErrorBox_data();
  void faultShowsErrorBox();
  void faultInRunLeavesButtonsUsableOnceBoxIsClosed();
  void faultAtProbeMarksKeepsTheRunsWork();
  void faultInFirstSetUpKeepsIteratingDisabled();
  void faultInSetUpLeavesMarkerColoursOnThePicture();
  void faultInMessageKeepsLinesWrittenAndPage();

  void pictureTooltip_data();
  void pictureTooltip();
  void savePictureWritesTheShownPicture();
  void picturesAreTheProgramsOwn();

  void endCloses_data();
  void endCloses();

 private:
  // Steps of a user: "ReSet", "Iterating", "Make e-mail", "End", or "sheet: LINE", which adds
  // LINE at the end of the sheet (the last line for a key wins).
  void Do(const QStringList& steps) const;
  // Grabbing renders the box into an image, so this reads what its paint code draws now, even if
  // the screen has not caught up. x and y count from the box's top-left corner, inside the panel's
  // border.
  QString PixelShown(int x, int y) const {
    return ColourName(Control<TPaintBox>("pb_vana")->grab().toImage().pixel(x, y));
  }
  QString FocusName() const;
};

// Runs once before all tests. QTEST_MAIN has already made the application by then, so the
// program's own application settings are put on it here, ahead of the first window that init()
// opens.
void TWindowTest::initTestCase() {
  // Numbers in the message with a full stop, whatever the machine's settings.
  qputenv("LC_ALL", "C");
  SetUpApplication(*qApp);
}

// A window that fails to open fails the row here, and the test body is not run against it.
void TWindowTest::init() {
  QVERIFY(OpenFreshWindow());
}

// Called after a failed test too. QCOMPARE and QVERIFY return from the test at once, so closing
// the window at the end of each test body would be skipped on failure.
void TWindowTest::cleanup() {
  CloseWindow();
}

// Carries out the steps in order and returns when the last one is done. A step that raises an
// error box doesn't return until the box is closed, so such tests set up a TBoxCloser first.
void TWindowTest::Do(const QStringList& steps) const {
  // Maps the names used in the steps to the buttons' object names, which follow no common pattern.
  static const QHash<QString, const char*> kButtons = {{"ReSet", "cb_Reset"},
                                                       {"Iterating", "cb_Continue"},
                                                       {"Make e-mail", "cd_Evalute"},
                                                       {"End", "cb_end"}};
  for (const QString& step : steps) {
    // The prefix is 7 characters long, so "sheet: A = 0[m]" adds the line "A = 0[m]". The default
    // lines stay in place above it and are overridden, not edited.
    if (step.startsWith(QLatin1String("sheet: "))) {
      Control<QPlainTextEdit>("m_VanaSource")->appendPlainText(step.mid(7));
    } else if (kButtons.contains(step)) {
      Click(kButtons.value(step));
    } else {
      // Ends the whole program, since a misspelt step that was merely skipped could let a test
      // pass without doing what it claims.
      qFatal("unknown step %s", qPrintable(step));
    }
  }
}

// Names the focused widget for comparison. A page control takes the focus in its inner tab bar,
// which has an object name of its own, so that case is mapped to "tab". No focus at all gives
// "(none)", which makes a failed comparison readable.
QString TWindowTest::FocusName() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return QStringLiteral("(none)");
  if (focus == Control<QTabWidget>("tab")->tabBar()) return QStringLiteral("tab");
  return focus->objectName();
}

// ---- The start state ----

void TWindowTest::startTexts_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("text");
  QTest::newRow("the dark title") << "Label2"
                                  << "QUELLOR 2000";
  QTest::newRow("the grey title") << "Label1"
                                  << "QUELLOR 2000";
  QTest::newRow("the version") << "Label5"
                               << "ver 0.150";
  QTest::newRow("the count") << "e_IterCount"
                             << "300";
  QTest::newRow("the user id") << "e_userid"
                               << "<USERID>";
  QTest::newRow("the password, unmasked") << "e_password"
                                          << "<HESLO>";
  // Both result labels start as a bare caption with no number. They keep it until a run gets
  // through to the end, which the fault tests use to tell that a run was cut short.
  QTest::newRow("the largest change, before any run") << "l_MaxDelta"
                                                      << "Max.Odchylka =";
  QTest::newRow("the iteration total, before any run") << "l_IterCount"
                                                       << "Poc.Iteraci =";
  QTest::newRow("the hint")
      << "Label6"
      << "K ustaleni dojde po cca 30000 iteracich ... pokazde se provede zadany pocet "
         "iteraci ... iterace se scitaji";
  // Five dashes before and six after. The line that "Make e-mail" writes for an unfinished page
  // has five on both sides, so the two texts can't share one constant.
  QTest::newRow("COUL 1 placeholder, six dashes at the end") << "Label3"
                                                             << "----- Under construction ------";
  QTest::newRow("KOAX 1 placeholder") << "Label4"
                                      << "----- Under construction ------";
  QTest::newRow("COUL 1 group box") << "GroupBox1"
                                    << "GroupBox1";
  QTest::newRow("COUL 1 first field") << "Edit1"
                                      << "Edit1";
  QTest::newRow("COUL 1 second field") << "Edit2"
                                       << "Edit2";
  QTest::newRow("COUL 1 third field") << "Edit3"
                                      << "Edit3";
  QTest::newRow("the message memo is empty") << "email"
                                             << "";
  QTest::newRow("ReSet") << "cb_Reset"
                         << "ReSet";
  QTest::newRow("Iterating") << "cb_Continue"
                             << "Iterating";
  QTest::newRow("Make e-mail") << "cd_Evalute"
                               << "Make e-mail";
  QTest::newRow("End") << "cb_end"
                       << "End";
  QTest::newRow("Help") << "cb_help"
                        << "Help";
}

// One body serves several kinds of control by trying each class in turn. The five classes don't
// derive from one another, so at most one cast succeeds. A control of another kind leaves the text
// empty and fails, unless its row expects an empty text.
void TWindowTest::startTexts() {
  QFETCH(QString, control);
  QFETCH(QString, text);
  QWidget* widget = Control<QWidget>(qPrintable(control));
  QString shown;
  if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
  // text() returns the real content even for a masked field, so the password row sees <HESLO>.
  // What the user sees of it is checked in startPasswordShowsMaskOnly().
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) shown = memo->toPlainText();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) shown = group->title();
  QCOMPARE(shown, text);
}

// Iterating and Help are the two that start disabled. A completed "ReSet" enables Iterating, while
// a first set-up that faults leaves it disabled; later tests hold both cases.
void TWindowTest::startButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("ReSet can be pressed") << "cb_Reset" << true;
  QTest::newRow("Iterating waits for a set-up") << "cb_Continue" << false;
  QTest::newRow("Make e-mail can be pressed") << "cd_Evalute" << true;
  QTest::newRow("End can be pressed") << "cb_end" << true;
  QTest::newRow("Help is never enabled") << "cb_help" << false;
}

void TWindowTest::startButtons() {
  QFETCH(QString, button);
  QFETCH(bool, enabled);
  QCOMPARE(Control<QPushButton>(qPrintable(button))->isEnabled(), enabled);
}

// The page numbers used throughout these tests are the indexes fixed here. The object names are no
// guide to the order: TabSheet2 is the first page and TabSheet1 the last.
void TWindowTest::startPages_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("caption");
  QTest::newRow("credentials first") << 0 << "TabSheet2"
                                     << "Quellor";
  QTest::newRow("COUL 1") << 1 << "COUL1"
                          << "COUL 1";
  QTest::newRow("VANA 1") << 2 << "VANA1"
                          << "VANA 1";
  QTest::newRow("KOAX 1") << 3 << "KOAX1"
                          << "KOAX 1";
  QTest::newRow("the message last") << 4 << "TabSheet1"
                                    << "e-mail";
}

void TWindowTest::startPages() {
  QFETCH(int, index);
  QFETCH(QString, page);
  QFETCH(QString, caption);
  auto* tab = Control<QTabWidget>("tab");
  QCOMPARE(tab->widget(index)->objectName(), page);
  QCOMPARE(tab->tabText(index), caption);
  // The same check in every row: the window opens on index 2, which is why tests can press "ReSet"
  // without choosing a page first.
  QCOMPARE(tab->currentWidget()->objectName(), QStringLiteral("VANA1"));
}

void TWindowTest::startSheetIsTheDefaultSheet() {
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("m_VanaSource")), DefaultSheetLines());
}

// The range 0 to 10 is what the progress tests rest on: a complete run leaves the bar at 10, and
// painting it step by step gives eleven positions.
void TWindowTest::startProgressIsEmpty() {
  auto* bar = Control<QProgressBar>("bp_state");
  QCOMPARE(bar->minimum(), 0);
  QCOMPARE(bar->maximum(), 10);
  QCOMPARE(bar->value(), 0);
}

// Before any set-up the box has to draw plain panel colour over its whole area. Comparing the
// complete image also catches a stray pixel that spot checks would miss.
void TWindowTest::startPictureShowsOnlyThePanel() {
  const QImage shown = Control<TPaintBox>("pb_vana")->grab().toImage();
  QCOMPARE(shown.size(), QSize(205, 205));
  QImage panel(205, 205, QImage::Format_RGB32);
  panel.fill(QColor(kPanelBackground));
  // QImage's comparison fails for differing formats, and the format of a grab depends on the
  // platform, so both sides are brought to RGB32, where alpha is ignored.
  QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), panel);
  QCOMPARE(Control<QWidget>("Panel1")->palette().color(QPalette::Window).name(), kPanelBackground);
}

// displayText() is what the field paints, unlike text(). The mask character comes from the style,
// so it is asked for and not written down, and the 7 is the length of <HESLO> with its angle
// brackets.
void TWindowTest::startPasswordShowsMaskOnly() {
  auto* password = Control<QLineEdit>("e_password");
  const QChar mask(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter));
  QCOMPARE(password->displayText(), QString(7, mask));
}

void TWindowTest::windowTitlePlaceAndSize() {
  // The widget's title and that of its platform window are checked separately, as the second is
  // the one handed to the window system.
  QCOMPARE(form_->windowTitle(), QStringLiteral("Quellor 2000"));
  QCOMPARE(form_->windowHandle()->title(), QStringLiteral("Quellor 2000"));
  // Xvfb has no window manager, so the frame adds nothing to the outer size.
  QCOMPARE(form_->frameGeometry(), QRect(219, 113, 554, 408));
  QVERIFY(!form_->windowIcon().isNull());
}

// The file's name gets a capital first letter: window_test becomes Window_test. The error boxes
// carry the same name as their caption, which faultShowsErrorBox() compares.
void TWindowTest::applicationNameFollowsTheProgramFile() {
  // This program's file is window_test.
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Window_test"));
}

// ---- Layout ----

void TWindowTest::controlPlaces_data() {
  // Places are relative to the named parent, so a row means nothing without it. A control moved to
  // another parent with the same numbers would appear somewhere else.
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("place");
  // Labels size themselves to their text: their rows give the place only (size 0 × 0).
  QTest::newRow("grey title") << "Label1"
                              << "client" << QRect(24, 3, 0, 0);
  QTest::newRow("dark title") << "Label2"
                              << "client" << QRect(20, 5, 0, 0);
  QTest::newRow("version") << "Label5"
                           << "client" << QRect(448, 16, 0, 0);
  QTest::newRow("page control") << "tab"
                                << "client" << QRect(8, 48, 529, 289);
  QTest::newRow("Make e-mail") << "cd_Evalute"
                               << "client" << QRect(272, 344, 83, 25);
  QTest::newRow("End") << "cb_end"
                       << "client" << QRect(368, 344, 75, 25);
  QTest::newRow("Help") << "cb_help"
                        << "client" << QRect(456, 344, 75, 25);
  QTest::newRow("progress bar") << "bp_state"
                                << "client" << QRect(18, 348, 241, 16);
  QTest::newRow("emblem panel") << "Panel2"
                                << "TabSheet2" << QRect(8, 8, 209, 209);
  // The panel is 209 pixels wide and its border takes 2 on each side, leaving 209 - 4 = 205 for
  // the emblem. The picture panel on VANA 1 has the same measures.
  QTest::newRow("emblem inside its panel's border") << "Image1"
                                                    << "Panel2" << QRect(2, 2, 205, 205);
  QTest::newRow("user id") << "e_userid"
                           << "TabSheet2" << QRect(8, 224, 105, 23);
  QTest::newRow("password") << "e_password"
                            << "TabSheet2" << QRect(120, 224, 97, 23);
  QTest::newRow("COUL 1 label") << "Label3"
                                << "COUL1" << QRect(136, 144, 0, 0);
  QTest::newRow("COUL 1 group box") << "GroupBox1"
                                    << "COUL1" << QRect(8, 8, 153, 105);
  // The fields only look as if they were in the group box, which covers x 8 to 160 and y 8 to 112
  // of the page. Making them its children would shift each one by the box's own offset of (8, 8).
  QTest::newRow("COUL 1 fields lie on the page, not in the box")
      << "Edit1"
      << "COUL1" << QRect(24, 32, 121, 21);
  QTest::newRow("COUL 1 second field") << "Edit2"
                                       << "COUL1" << QRect(24, 56, 121, 21);
  QTest::newRow("COUL 1 third field") << "Edit3"
                                      << "COUL1" << QRect(24, 80, 121, 21);
  QTest::newRow("largest change") << "l_MaxDelta"
                                  << "VANA1" << QRect(232, 232, 0, 0);
  QTest::newRow("iteration total") << "l_IterCount"
                                   << "VANA1" << QRect(392, 232, 0, 0);
  QTest::newRow("hint") << "Label6"
                        << "VANA1" << QRect(16, 248, 0, 0);
  QTest::newRow("picture panel") << "Panel1"
                                 << "VANA1" << QRect(8, 8, 209, 209);
  QTest::newRow("picture inside its panel's border") << "pb_vana"
                                                     << "Panel1" << QRect(2, 2, 205, 205);
  QTest::newRow("ReSet") << "cb_Reset"
                         << "VANA1" << QRect(9, 224, 65, 23);
  QTest::newRow("Iterating") << "cb_Continue"
                             << "VANA1" << QRect(81, 224, 65, 23);
  QTest::newRow("sheet") << "m_VanaSource"
                         << "VANA1" << QRect(224, 8, 289, 209);
  QTest::newRow("count") << "e_IterCount"
                         << "VANA1" << QRect(153, 224, 65, 23);
  QTest::newRow("KOAX 1 label") << "Label4"
                                << "KOAX1" << QRect(128, 104, 0, 0);
}

// A row with size 0 × 0 counts as empty and takes the first branch: position exact, size equal to
// what the label asks for with its present text and font. Every other row must match to the pixel.
// The parent is compared first because it decides what the coordinates refer to.
void TWindowTest::controlPlaces() {
  QFETCH(QString, control);
  QFETCH(QString, parent);
  QFETCH(QRect, place);
  QWidget* widget = Control<QWidget>(qPrintable(control));
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  if (place.isEmpty()) {
    QCOMPARE(widget->pos(), place.topLeft());
    QCOMPARE(widget->size(), widget->sizeHint());
  } else {
    QCOMPARE(widget->geometry(), place);
  }
}

void TWindowTest::fonts_data() {
  // The faces that fonts-liberation and fonts-dejavu-core give for the designed ones.
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::newRow("window font: sans") << "Form1"
                                     << "Liberation Sans" << 11;
  QTest::newRow("buttons use the window font") << "cb_Reset"
                                               << "Liberation Sans" << 11;
  QTest::newRow("the sheet uses the window font") << "m_VanaSource"
                                                  << "Liberation Sans" << 11;
  QTest::newRow("the labels of a run") << "l_MaxDelta"
                                       << "Liberation Sans" << 11;
  QTest::newRow("the hint") << "Label6"
                            << "Liberation Sans" << 11;
  QTest::newRow("title: serif") << "Label1"
                                << "Liberation Serif" << 35;
  QTest::newRow("title shadow") << "Label2"
                                << "Liberation Serif" << 35;
  QTest::newRow("version: serif") << "Label5"
                                  << "Liberation Serif" << 19;
  QTest::newRow("placeholder label") << "Label3"
                                     << "Liberation Sans" << 19;
  QTest::newRow("user id: fixed pitch") << "e_userid"
                                        << "DejaVu Sans Mono" << 12;
  QTest::newRow("password: fixed pitch") << "e_password"
                                         << "DejaVu Sans Mono" << 12;
  QTest::newRow("count: fixed pitch") << "e_IterCount"
                                      << "DejaVu Sans Mono" << 12;
  QTest::newRow("message: fixed pitch") << "email"
                                        << "DejaVu Sans Mono" << 12;
}

void TWindowTest::fonts() {
  QFETCH(QString, control);
  QFETCH(QString, family);
  QFETCH(int, pixels);
  // Form1 is the window itself and not one of its controls, so it is taken directly.
  QWidget* widget =
      control == QLatin1String("Form1") ? form_.get() : Control<QWidget>(qPrintable(control));
  // QFontInfo reports the font actually found on the machine, while font() alone would repeat what
  // was asked for and hide a substitution.
  const QFontInfo info(widget->font());
  QCOMPARE(info.family(), family);
  QCOMPARE(info.pixelSize(), pixels);
}

// Each row is one press of Tab: where the focus starts and where it must land. Rows that need
// Iterating enabled set setUpFirst, since a disabled button is left out of the chain. The "End"
// row also covers the wrap from the last control back to the first.
void TWindowTest::tabOrder_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("setUpFirst");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::newRow("password before user id") << 0 << false << "e_password"
                                           << "e_userid";
  QTest::newRow("from user id to Make e-mail") << 0 << false << "e_userid"
                                               << "cd_Evalute";
  QTest::newRow("tab row to the first field of Quellor") << 0 << false << "tab"
                                                         << "e_password";
  QTest::newRow("Make e-mail to End") << 0 << false << "cd_Evalute"
                                      << "cb_end";
  QTest::newRow("End passes over Help back to the tab row") << 0 << false << "cb_end"
                                                            << "tab";
  QTest::newRow("COUL 1 fields in order") << 1 << false << "Edit1"
                                          << "Edit2";
  QTest::newRow("COUL 1 last field to Make e-mail") << 1 << false << "Edit3"
                                                    << "cd_Evalute";
  QTest::newRow("tab row to ReSet") << 2 << false << "tab"
                                    << "cb_Reset";
  QTest::newRow("a disabled Iterating is passed over") << 2 << false << "cb_Reset"
                                                       << "m_VanaSource";
  QTest::newRow("an enabled Iterating is visited") << 2 << true << "cb_Reset"
                                                   << "cb_Continue";
  QTest::newRow("Iterating to the sheet") << 2 << true << "cb_Continue"
                                          << "m_VanaSource";
  // A plain text editor by default takes Tab as a character to insert. This row, and the one for
  // the message, hold that both memos hand the key on instead.
  QTest::newRow("the sheet passes Tab on") << 2 << false << "m_VanaSource"
                                           << "e_IterCount";
  QTest::newRow("count to Make e-mail") << 2 << false << "e_IterCount"
                                        << "cd_Evalute";
  QTest::newRow("the message passes Tab on") << 4 << false << "email"
                                             << "cd_Evalute";
}

// The set-up comes first, because its click needs the VANA 1 page in front and may move the focus.
// Then the page is chosen and the focus placed.
void TWindowTest::tabOrder() {
  QFETCH(int, page);
  QFETCH(bool, setUpFirst);
  QFETCH(QString, from);
  QFETCH(QString, to);
  if (setUpFirst) Do({"ReSet"});
  ShowPage(page);
  QWidget* start = from == QLatin1String("tab") ? Control<QTabWidget>("tab")->tabBar()
                                                : Control<QWidget>(qPrintable(from));
  start->setFocus(Qt::TabFocusReason);
  // Confirms that the starting control really took the focus. Otherwise a wrong start could be
  // mistaken for a wrong tab order.
  QCOMPARE(FocusName(), from);
  QTest::keyClick(start, Qt::Key_Tab);
  QCOMPARE(FocusName(), to);
}

// The window starts at 554 × 408. Where one side is cut, the other keeps room to spare, because a
// scroll bar takes a strip of its own: at 400 × 500 the horizontal bar eats into the height
// without forcing a vertical bar as well.
void TWindowTest::growingKeepsPlacesShrinkingScrolls_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("horizontalBar");
  QTest::addColumn<bool>("verticalBar");
  QTest::newRow("larger: no scroll bars") << QSize(800, 600) << false << false;
  QTest::newRow("narrower than the content") << QSize(400, 500) << true << false;
  QTest::newRow("lower than the content") << QSize(600, 300) << false << true;
  QTest::newRow("smaller both ways") << QSize(300, 200) << true << true;
}

// Help's place in the window is noted before the resize. With no bars it must not move, so
// controls keep their distance from the top-left corner and don't stretch with the window. With
// bars only reachability is checked, as scrolling moves everything.
void TWindowTest::growingKeepsPlacesShrinkingScrolls() {
  QFETCH(QSize, size);
  QFETCH(bool, horizontalBar);
  QFETCH(bool, verticalBar);
  auto* help = Control<QPushButton>("cb_help");
  const QPoint helpPlace = help->mapTo(form_.get(), QPoint(0, 0));
  form_->resize(size);
  // Lets the resize and the resulting layout go through before the scroll bars are looked at.
  QApplication::processEvents();
  auto* scroll = Control<QScrollArea>("scrollArea");
  QCOMPARE(scroll->horizontalScrollBar()->isVisible(), horizontalBar);
  QCOMPARE(scroll->verticalScrollBar()->isVisible(), verticalBar);
  if (!horizontalBar && !verticalBar) {
    QCOMPARE(help->mapTo(form_.get(), QPoint(0, 0)), helpPlace);
  }
  // The farthest control can be scrolled into view.
  scroll->ensureWidgetVisible(help, 0, 0);
  // Help's geometry is relative to the client area, whose position turns negative as it scrolls.
  // Adding it gives viewport coordinates: with the client at x -200, Help at 456 shows at 256.
  QVERIFY(scroll->viewport()->rect().contains(
      help->geometry().translated(Control<QWidget>("client")->pos())));
}

// ---- Set-up and runs ----

void TWindowTest::resetDrawsTheTank_data() {
  // One grid cell is one pixel. The walls lie at 0 and 200, so a little of the 205-pixel box is
  // left over to the right and below, and must keep the panel's colour. After a set-up, walls and
  // electrodes are white and the free cells black.
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<QString>("colour");
  const QString white = ColourName(tank::kWhite);
  const QString black = ColourName(tank::kBlack);
  QTest::newRow("top-left corner of the walls") << 0 << 0 << white;
  QTest::newRow("right wall") << 200 << 100 << white;
  QTest::newRow("bottom wall") << 100 << 200 << white;
  QTest::newRow("electrode 1, triangle") << 40 << 36 << white;
  QTest::newRow("electrode 2, square on a corner") << 123 << 68 << white;
  QTest::newRow("electrode 3, triangle") << 62 << 161 << white;
  QTest::newRow("electrode 4, triangle") << 140 << 158 << white;
  QTest::newRow("interior beside a wall") << 1 << 1 << black;
  QTest::newRow("interior in the middle") << 100 << 100 << black;
  QTest::newRow("beyond the grid: the panel") << 203 << 100 << kPanelBackground;
  QTest::newRow("below the grid: the panel") << 100 << 204 << kPanelBackground;
}

void TWindowTest::resetDrawsTheTank() {
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(QString, colour);
  Do({"ReSet"});
  QCOMPARE(PixelShown(x, y), colour);
}

// A set-up alone leaves the total as a bare caption, without even a 0; the number first appears
// after a run.
void TWindowTest::resetEnablesIterating() {
  Do({"ReSet"});
  QVERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
  QVERIFY(Control<QPushButton>("cb_Reset")->isEnabled());
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci ="));
}

// The strongest check of a normal run: labels and the whole picture must equal an independent
// computation from the same sheet and count. It relies on the count field still holding 300, as
// TReference computes nothing else.
void TWindowTest::runShowsWhatTheCoreComputed() {
  const TReference reference(1);
  Do({"ReSet", "Iterating"});
  auto* total = Control<QLabel>("l_IterCount");
  auto* change = Control<QLabel>("l_MaxDelta");
  QCOMPARE(total->text(), QStringLiteral("Poc.Iteraci = 300"));
  QCOMPARE(change->text(), QString::fromStdString(tank::MaxDeltaText(reference.maxDelta)));
  QCOMPARE(change->size(), change->sizeHint());  // the label grew with its text
  QCOMPARE(Control<QProgressBar>("bp_state")->value(), 10);
  QVERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
  QVERIFY(Control<QPushButton>("cb_Reset")->isEnabled());

  // The expected picture is copied pixel by pixel from the core's surface over all 205 × 205
  // points, the strip beyond the grid included, so a shift or a wrong edge shows up as well as a
  // wrong colour.
  QImage expected(205, 205, QImage::Format_RGB32);
  for (int y = 0; y < 205; ++y) {
    for (int x = 0; x < 205; ++x) {
      expected.setPixel(x, y, tank::ToArgb32(reference.surface.GetPixel(x, y)));
    }
  }
  QCOMPARE(Control<TPaintBox>("pb_vana")->grab().toImage().convertToFormat(QImage::Format_RGB32),
           expected);
}

// Each pair is used twice, as an index into the tank's cells and as a pixel of the picture, which
// works because the two have the same scale.
void TWindowTest::runMarksProbesWhite_data() {
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::newRow("probe 10") << 11 << 33;
  QTest::newRow("probe 11") << 32 << 10;
  QTest::newRow("probe 12") << 49 << 37;
  QTest::newRow("probe 13") << 63 << 188;
  QTest::newRow("probe 14") << 94 << 155;
  QTest::newRow("probe 15") << 109 << 64;
  QTest::newRow("probe 16") << 132 << 51;
  QTest::newRow("probe 17") << 145 << 190;
  QTest::newRow("probe 18") << 170 << 138;
  QTest::newRow("probe 19") << 195 << 97;
}

void TWindowTest::runMarksProbesWhite() {
  QFETCH(int, x);
  QFETCH(int, y);
  Do({"ReSet", "Iterating"});
  QVERIFY(Tank().Vana[x][y].Free);  // a relaxed cell, which only the mark makes white
  QCOMPARE(PixelShown(x, y), ColourName(tank::kWhite));
}

// Qt merges repaint requests until events are handled, so a run that merely set the values would
// be seen as one or two paints. All eleven positions appear only if the bar is painted at every
// step.
void TWindowTest::runProgressIsPaintedStepByStep() {
  Do({"ReSet", "Iterating"});  // the bar now stands at 10
  // Flushes paints still waiting from the first run. One arriving after the recorder is in place
  // would put a 10 at the front of the list.
  QApplication::processEvents();
  TPaintRecorder recorder(Control<QProgressBar>("bp_state"));
  Do({"Iterating"});
  // The outer parentheses keep the macro from splitting the list at its commas.
  QCOMPARE(recorder.Steps(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The total grows by the count as typed, not by the sweeps carried out. The last row shows the
// wrap: twice -2147483648 is -4294967296, a whole multiple of 2 to the 32nd, which leaves 0 in 32
// bits.
void TWindowTest::runsAddUp_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<int>("runs");
  QTest::addColumn<QString>("total");
  QTest::newRow("two runs of 300") << "300" << 2 << "Poc.Iteraci = 600";
  QTest::newRow("15 adds 15, not the 10 sweeps") << "15" << 1 << "Poc.Iteraci = 15";
  QTest::newRow("a negative count lowers the total") << "-300" << 1 << "Poc.Iteraci = -300";
  QTest::newRow("text without digits counts 0") << "abc" << 1 << "Poc.Iteraci = 0";
  QTest::newRow("digits up to the first other character") << "12x" << 1 << "Poc.Iteraci = 12";
  QTest::newRow("the total wraps at 32 bits") << "-2147483648" << 2 << "Poc.Iteraci = 0";
}

void TWindowTest::runsAddUp() {
  QFETCH(QString, count);
  QFETCH(int, runs);
  QFETCH(QString, total);
  Do({"ReSet"});
  auto* field = Control<QLineEdit>("e_IterCount");
  // Selecting first makes the typed count replace the 300; otherwise 15 would be added to the
  // digits already there.
  field->selectAll();
  QTest::keyClicks(field, count);
  for (int k = 0; k < runs; ++k) Do({"Iterating"});
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), total);
}

// Pressed from the keyboard again and again: disabling the button during the run must not leave
// the focus in the sheet, where the next Space would type a blank instead of running.
void TWindowTest::iteratingKeepsTheKeyboardFocus() {
  Do({"ReSet"});
  auto* iterate = Control<QPushButton>("cb_Continue");
  auto* field = Control<QLineEdit>("e_IterCount");
  field->selectAll();
  // A count of 10 keeps the two runs short and makes them easy to tell apart in the total: 10
  // after one, 20 after both.
  QTest::keyClicks(field, QStringLiteral("10"));
  const QString sheet = Control<QPlainTextEdit>("m_VanaSource")->toPlainText();
  iterate->setFocus();
  QTest::keyClick(iterate, Qt::Key_Space);
  QCOMPARE(QApplication::focusWidget(), iterate);
  // The second Space goes to whatever holds the focus, as a real keyboard would send it. Sent
  // straight to the button, it would hide a focus that had wandered off.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci = 20"));
  QCOMPARE(Control<QPlainTextEdit>("m_VanaSource")->toPlainText(), sheet);
}

// ---- The message ----

void TWindowTest::makeEmail_data() {
  // The page in front when the button is pressed decides the message. VANA 1 gives seven opening
  // lines and eleven numbers, one for each of the probes 10 to 19 and one for the field, 18 in
  // all.
  QTest::addColumn<int>("page");
  QTest::addColumn<QStringList>("lines");
  const QString zero = QStringLiteral("0.00000000000000E+000");
  // The mailbox is copied by pointer and length, so this doesn't depend on a terminating zero.
  QStringList answer = {QString::fromUtf8(message::ServiceMailbox().data(),
                                          qsizetype(message::ServiceMailbox().size())),
                        "ULOHA",
                        "*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>*=>",
                        "<USERID>",
                        "<HESLO>",
                        "KONTROLA",
                        "VANA1"};
  // Right after a set-up no probe of the default sheet lies on an electrode: all at 0 V, as is
  // the field between two relaxed cells.
  for (int line = 8; line <= 18; ++line) answer << zero;
  QTest::newRow("VANA 1: the 18 lines of the answer") << 2 << answer;
  QTest::newRow("Quellor: under construction")
      << 0 << QStringList{"----- Under construction -----"};
  QTest::newRow("COUL 1: under construction") << 1 << QStringList{"----- Under construction -----"};
  QTest::newRow("KOAX 1: under construction") << 3 << QStringList{"----- Under construction -----"};
  // Pressed from the message page itself, the button clears the memo and writes nothing into it.
  QTest::newRow("e-mail: the memo ends empty") << 4 << QStringList{};
}

// The older message is planted so that every row also proves that the memo is emptied first.
// Whatever page was in front, the message page is shown afterwards.
void TWindowTest::makeEmail() {
  QFETCH(int, page);
  QFETCH(QStringList, lines);
  Do({"ReSet"});
  Control<QPlainTextEdit>("email")->setPlainText(QStringLiteral("an older message"));
  ShowPage(page);
  Do({"Make e-mail"});
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")), lines);
  QCOMPARE(Control<QTabWidget>("tab")->currentIndex(), 4);
}

void TWindowTest::makeEmailTwiceGivesOneMessage() {
  Do({"ReSet", "Make e-mail"});
  const QStringList once = MemoLines(Control<QPlainTextEdit>("email"));
  // The first press left the message page in front, and pressing again from there would just empty
  // the memo, so VANA 1 has to be brought back.
  ShowPage(2);
  Do({"Make e-mail"});
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")), once);
}

// The window was already opened under "C" when the variable changes, so this also holds that the
// setting is read after start-up and not kept from then.
void TWindowTest::makeEmailUsesTheEnvironmentsSeparator() {
  qputenv("LC_ALL", "cs_CZ.UTF-8");
  // Puts the old value back even when a check fails and leaves the test early; otherwise later
  // tests would get decimal commas.
  const auto restore = qScopeGuard([] { qputenv("LC_ALL", "C"); });
  Do({"ReSet", "Make e-mail"});
  const QStringList lines = MemoLines(Control<QPlainTextEdit>("email"));
  // The size is checked first because at() requires a valid index. Index 7 is the eighth line, the
  // first of the numbers.
  QCOMPARE(lines.size(), 18);
  // The separator comes from the locale's name, installed or not.
  QCOMPARE(lines.at(7), QStringLiteral("0,00000000000000E+000"));
}

void TWindowTest::typedPasswordShowsMaskedAndComesOutExactly() {
  const QString typed = QStringLiteral("Tajne heslo 7!");
  Do({"ReSet"});
  ShowPage(0);
  auto* password = Control<QLineEdit>("e_password");
  password->setFocus(Qt::MouseFocusReason);
  password->selectAll();
  QTest::keyClicks(password, typed);
  const QChar mask(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter));
  QCOMPARE(password->displayText(), QString(typed.size(), mask));
  ShowPage(2);
  Do({"Make e-mail"});
  // value() gives an empty text when the message is too short, so the comparison fails cleanly
  // where at() would stop the program.
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")).value(4), typed);
}

// ---- Faults ----

void TWindowTest::faultShowsErrorBox_data() {
  // The boxes are listed in the order in which they appear, and the list is complete: an extra box
  // fails the row just as a missing one does.
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("boxes");
  const QString invalid = QStringLiteral("Invalid floating point operation.");
  const QString byZero = QStringLiteral("Floating point division by zero.");
  QTest::newRow("run with both conductivities 0")
      << QStringList{"sheet: sigma1 = 0[S/m]", "sheet: sigma2 = 0[S/m]", "ReSet", "Iterating"}
      << QStringList{invalid};
  // Floating point tells two cases apart. A nonzero coordinate divided by the side of 0 is a
  // division by zero, while 0 / 0, in the next row with x1 at 0, is an invalid operation. So the
  // same faulty side gives two different texts.
  QTest::newRow("set-up with a tank side of 0")
      << QStringList{"sheet: A = 0[m]", "ReSet"} << QStringList{byZero};
  QTest::newRow("set-up with a tank side of 0 and an electrode at x 0")
      << QStringList{"sheet: A = 0[m]", "sheet: x1 = 0[m]", "ReSet"} << QStringList{invalid};
  // A signed 64-bit integer ends near 9.2E+18, so 1.0E+30 can't be converted and counts as an
  // invalid operation.
  QTest::newRow("set-up with an electrode vertex beyond 64 bits")
      << QStringList{"sheet: x3 = 1.0E+0030[m]", "ReSet"} << QStringList{invalid};
  // The first, good "ReSet" is needed to enable Iterating, which then stays enabled through the
  // failed one. The run faults as well, which gives the second box.
  QTest::newRow("run after a set-up abandoned for a tank side of 0")
      << QStringList{"ReSet", "sheet: A = 0[m]", "ReSet", "Iterating"}
      << QStringList{byZero, byZero};
  QTest::newRow("message before any set-up") << QStringList{"Make e-mail"} << QStringList{invalid};
  // The set-up accepts a probe 9 m out without complaint; the fault comes only when the message
  // needs its value.
  QTest::newRow("message with a probe off the grid")
      << QStringList{"sheet: x10 = 9.0E+0000[m]", "ReSet", "Make e-mail"}
      << QStringList{"Probe point 10 lies outside the tank."};
}

void TWindowTest::faultShowsErrorBox() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, boxes);
  // Has to be in place before the steps, because an error box blocks the click that caused it
  // until something closes it.
  TBoxCloser closer(form_.get());
  Do(steps);
  QCOMPARE(closer.Texts(), boxes);
  for (const TBoxSeen& box : closer.Seen()) {
    QCOMPARE(box.caption, QCoreApplication::applicationName());
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
}

// Sets the state seen while the box was open, as recorded by the closer, against the state after
// it. Both buttons are disabled during a run, so a fault that skipped re-enabling them would leave
// the user stuck.
void TWindowTest::faultInRunLeavesButtonsUsableOnceBoxIsClosed() {
  TBoxCloser closer(form_.get());
  Do({"sheet: sigma1 = 0[S/m]", "sheet: sigma2 = 0[S/m]", "ReSet", "Iterating"});
  // The count comes first, since first() on an empty list is not allowed.
  QCOMPARE(closer.Seen().size(), 1);
  // While the box is up the run's buttons are as the run left them...
  QVERIFY(!closer.Seen().first().resetEnabled);
  QVERIFY(!closer.Seen().first().iterateEnabled);
  // ...and once it is closed both can be pressed again.
  QVERIFY(Control<QPushButton>("cb_Reset")->isEnabled());
  QVERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
  // The rest stays as the fault left it: the first sweep faulted before any batch was done.
  QCOMPARE(Control<QProgressBar>("bp_state")->value(), 0);
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci ="));
  QCOMPARE(Control<QLabel>("l_MaxDelta")->text(), QStringLiteral("Max.Odchylka ="));
  QCOMPARE(Tank().IterTotal, 0);
}

// Here the fault comes late. The second set-up is abandoned over the side of 0, the run still does
// its 300 iterations on the tank, and marking the probes then faults. So the bar and the tank's
// total are complete, while the label, written after the marks, still shows the bare caption.
void TWindowTest::faultAtProbeMarksKeepsTheRunsWork() {
  TBoxCloser closer(form_.get());
  Do({"ReSet", "sheet: A = 0[m]", "ReSet", "Iterating"});
  QCOMPARE(closer.Seen().size(), 2);
  QCOMPARE(Control<QProgressBar>("bp_state")->value(), 10);
  QCOMPARE(Tank().IterTotal, 300);
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci ="));
  QVERIFY(Control<QPushButton>("cb_Reset")->isEnabled());
  QVERIFY(Control<QPushButton>("cb_Continue")->isEnabled());
}

void TWindowTest::faultInFirstSetUpKeepsIteratingDisabled() {
  TBoxCloser closer(form_.get());
  Do({"sheet: A = 0[m]", "ReSet"});
  QCOMPARE(closer.Seen().size(), 1);
  QVERIFY(!Control<QPushButton>("cb_Continue")->isEnabled());
  QVERIFY(Control<QPushButton>("cb_Reset")->isEnabled());
  // The grid was cleared and drawn before the fault; no electrode was.
  QCOMPARE(PixelShown(0, 0), ColourName(tank::kWhite));
  // The same pixel is white after a good set-up, as resetDrawsTheTank() checks, so black shows
  // that the fault came before electrode 1.
  QCOMPARE(PixelShown(40, 36), ColourName(tank::kBlack));
}

// A set-up draws each electrode in a dark red of its own and turns them white later. The fault at
// electrode 3 stops it in between, so the first two keep their markers of 50 and 100 red.
void TWindowTest::faultInSetUpLeavesMarkerColoursOnThePicture() {
  TBoxCloser closer(form_.get());
  Do({"sheet: x3 = 1.0E+0030[m]", "ReSet"});
  QCOMPARE(closer.Seen().size(), 1);
  QCOMPARE(PixelShown(40, 36), ColourName(tank::Rgb(50, 0, 0)));    // electrode 1's marker
  QCOMPARE(PixelShown(123, 68), ColourName(tank::Rgb(100, 0, 0)));  // electrode 2's marker
  QCOMPARE(PixelShown(140, 158), ColourName(tank::kBlack));         // electrode 4 never drawn
}

// Without a set-up the opening lines are still written and the first number faults, so 7 of the 18
// lines remain, the last being VANA1. The switch to the message page comes after the writing and
// is not reached.
void TWindowTest::faultInMessageKeepsLinesWrittenAndPage() {
  TBoxCloser closer(form_.get());
  Do({"Make e-mail"});
  QCOMPARE(closer.Seen().size(), 1);
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")).size(), 7);
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")).value(6), QStringLiteral("VANA1"));
  QCOMPARE(Control<QTabWidget>("tab")->currentIndex(), 2);
}

// ---- The picture ----

void TWindowTest::pictureTooltip_data() {
  // Pixel and cell numbers agree here too. Electrodes and walls are fixed cells that hold their
  // voltage, while a free cell stands at 0 V until a run changes it. An empty tip means that none
  // may be shown.
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QString>("tip");
  QTest::newRow("electrode 1 at 8 V") << QPoint(40, 36) << "Cell (40, 36): 8.000000 V, fixed";
  QTest::newRow("electrode 3 at 10 V") << QPoint(62, 161) << "Cell (62, 161): 10.000000 V, fixed";
  QTest::newRow("a wall") << QPoint(0, 0) << "Cell (0, 0): 0.000000 V, fixed";
  QTest::newRow("a relaxed cell") << QPoint(100, 100) << "Cell (100, 100): 0.000000 V, free";
  QTest::newRow("beyond the grid: no tip") << QPoint(203, 10) << "";
}

void TWindowTest::pictureTooltip() {
  QFETCH(QPoint, pixel);
  QFETCH(QString, tip);
  Do({"ReSet"});
  auto* picture = Control<TPaintBox>("pb_vana");
  // Sending the event directly spares the hover delay and gives an exact position. The answer is
  // there when sendEvent returns.
  QHelpEvent help(QEvent::ToolTip, pixel, picture->mapToGlobal(pixel));
  QApplication::sendEvent(picture, &help);
  if (tip.isEmpty()) {
    // An event left unaccepted is how the picture says that it has no tip for this spot.
    QVERIFY(!help.isAccepted());
  } else {
    QVERIFY(help.isAccepted());
    QCOMPARE(QToolTip::text(), tip);
  }
  // Tool tips belong to the application and not to the window, so the text is taken down here and
  // not left for the next row.
  QToolTip::hideText();
}

void TWindowTest::savePictureWritesTheShownPicture() {
  Do({"ReSet", "Iterating"});
  auto* picture = Control<TPaintBox>("pb_vana");
  const QRect place = picture->geometry();
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("vana.png"));
  // Stands in for the question where to save, which would otherwise wait for a user. The function
  // refers to the local path, so it may be called only while this test runs.
  picture->SetSavePathAsker([&] { return path; });
  // The right button opens a menu of the picture's actions.
  QCOMPARE(picture->contextMenuPolicy(), Qt::ActionsContextMenu);
  // The action is looked up by its visible text, which ends in the single ellipsis character and
  // not in three full stops.
  QAction* save = nullptr;
  for (QAction* action : picture->actions()) {
    if (action->text() == QStringLiteral("Save picture\u2026")) save = action;
  }
  QVERIFY(save != nullptr);
  save->trigger();
  QImage saved(path, "PNG");
  // The file and the grab may differ in pixel format, so both are converted before the comparison.
  // The geometry check after it holds that saving doesn't move or resize the box on screen.
  QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
           picture->grab().toImage().convertToFormat(QImage::Format_RGB32));
  QCOMPARE(picture->geometry(), place);
}

// The pictures are loaded from the program's built-in resources, so a missing one gives an empty
// image and fails on its size. Format and colour count show that they are still the palette
// pictures and were not converted.
void TWindowTest::picturesAreTheProgramsOwn() {
  const QImage emblem(QStringLiteral(":/emblem"));
  QCOMPARE(emblem.size(), QSize(202, 200));
  QCOMPARE(emblem.format(), QImage::Format_Indexed8);
  QCOMPARE(emblem.colorCount(), 256);
  const QImage icon(QStringLiteral(":/MAINICON"));
  QCOMPARE(icon.size(), QSize(32, 32));
  QCOMPARE(icon.colorCount(), 16);
  auto* image = Control<QLabel>("Image1");
  // The emblem is 202 × 200 in a label of 205 × 205. It must stay at its own size and be centred;
  // scaled contents would stretch it to fill the label.
  QCOMPARE(image->pixmap().size(), QSize(202, 200));
  QCOMPARE(image->alignment(), Qt::AlignCenter);
  QVERIFY(!image->hasScaledContents());
}

// ---- End ----

void TWindowTest::endCloses_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<bool>("byCloseBox");
  QTest::newRow("End right after start") << QStringList{} << false;
  QTest::newRow("End after a set-up") << QStringList{"ReSet"} << false;
  QTest::newRow("End after a run") << QStringList{"ReSet", "Iterating"} << false;
  QTest::newRow("End after a message") << QStringList{"ReSet", "Make e-mail"} << false;
  QTest::newRow("the close box after a run") << QStringList{"ReSet", "Iterating"} << true;
}

// Covers both ways out, the button and the window's close box, from each state that a user may
// leave the program in.
void TWindowTest::endCloses() {
  QFETCH(QStringList, before);
  QFETCH(bool, byCloseBox);
  // As in the program: the steps and the closing happen inside the event loop, and closing the
  // main window ends that loop with status 0 (a window that stayed open would hang the test).
  QTimer start;
  start.setSingleShot(true);
  // The timer can't fire before exec() starts the loop, which puts the steps inside it. The locals
  // captured by reference are still alive then, because exec() returns before the test ends.
  connect(&start, &QTimer::timeout, form_.get(), [&] {
    Do(before);
    if (byCloseBox) {
      // Closing the platform window takes the route of a click on the close box, so a handler that
      // asked a question or refused would take effect here too.
      form_->windowHandle()->close();
    } else {
      Do({"End"});
    }
  });
  start.start(0);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!form_->isVisible());
  QVERIFY(QApplication::activeModalWidget() == nullptr);  // closed without a question
}

// Makes the QApplication, runs the tests and returns the number of failures. The moc output is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// generated code in the same file.
QTEST_MAIN(TWindowTest)
#include "window_test.moc"
