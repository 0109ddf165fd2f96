// What the window offers beside its designed controls, driven as a user drives it: the picture's
// tooltip before and after the first set-up, "Save picture…" with a bare or a foreign name, "Copy
// answer" in the message's context menu, the sheet's marks and tooltips, the cut of a pasted line
// beyond what the set-up reads, and the large view with
// its probe labels, its status line and its "Save image…". The designed controls stay where they
// are throughout.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form1.h"
#include "large_view.h"
#include "mailbox_note.h"
#include "paint_box.h"
#include "result_mail.h"
#include "sheet.h"
#include "sheet_highlighter.h"
#include "start_up.h"
#include "tank_global.h"
#include "window_driver.h"

namespace {

using window_test::DefaultSheetLines;
using window_test::MemoLines;
using window_test::TBoxCloser;

constexpr int kPageVana = 2;
// Page number that the tests hand to ShowPage when they use the answer memo without pressing
// cd_Evalute first; the memo has to be on the page in view before it takes focus, keys or a
// context menu.
constexpr int kPageMail = 4;

// Acts on each modal window that opens while it lives, one step per window, in order: a step gets
// the window and returns when it has done its part. Steps left over mean a window never came.
class TModalScript : public QObject {
 public:
  using TStep = std::function<void(QWidget* modal)>;
  // The script has to exist before the action that opens the window: a modal window runs its own
  // event loop and holds the calling test until it closes, so just events such as this 20 ms
  // timer's can still reach it.
  explicit TModalScript(QList<TStep> steps) : steps_(std::move(steps)) {
    // Connecting by member pointer needs no declared slot, so the class does without Q_OBJECT.
    connect(&timer_, &QTimer::timeout, this, &TModalScript::Poll);
    timer_.start(20);
  }
  // Steps leave the list when they are scheduled, not when they finish. A true result says that a
  // window came for each step; what the steps achieved has to be checked by the test itself.
  bool Done() const { return steps_.isEmpty(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // The active window stays the same over many polls, so it is compared with the last one served
    // to give it one step. A window that becomes active again after another was served counts as
    // new: the file dialog would take a further step once its message box is gone, if any were
    // left.
    if (modal == nullptr || modal == last_ || steps_.isEmpty() || !modal->isVisible()) return;
    // Noted before the step is scheduled, so that the next poll does not hand the same window a
    // second step.
    last_ = modal;
    // Run apart from the poll, as a step may open a modal window of its own, whose nested loop
    // must go on polling (a timer's slot never runs inside itself).
    QTimer::singleShot(0, modal, [modal, step = steps_.takeFirst()] { step(modal); });
  }

  QList<TStep> steps_;
  // A QPointer turns null when the window is destroyed, so a later window that happens to get the
  // same address is not taken for the one already served.
  QPointer<QWidget> last_;
  QTimer timer_;
};

// Pixel (X, Y) of the surface as the large view shows it: the middle of its enlarged cell.
QRgb ShownCell(const QImage& large, int scale, int X, int Y) {
  // At scale 3, cell (100, 100) fills pixels 300 to 302 each way and 100 * 3 + 3 / 2 gives 301,
  // its middle. At scale 1 the half is 0 and the pixel is the cell itself.
  return large.pixel(X * scale + scale / 2, Y * scale + scale / 2);
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so no row sees the sheet, memo or tank of another. A function X_data() fills
// the table that X() reads with QFETCH, by the same column names and types. The clipboard outlives
// the window, so tests that depend on it first put a known text there.
class TWindowAdditionsTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void pictureTooltip_data();
  void pictureTooltip();
  void savePictureCompletesABareName();
  void savePictureRefusesAForeignSuffix();

  void copyAnswerPutsTheMemoOnTheClipboard();
  void copyAnswerSitsBesideTheMemosOwnEntries();
  void copyAnswerFollowsTheMemo_data();
  void copyAnswerFollowsTheMemo();

  void mailboxNote_data();
  void mailboxNote();

  void sheetMarks_data();
  void sheetMarks();
  void sheetMarksFollowTyping();
  void sheetMarksSharedWithThePage_data();
  void sheetMarksSharedWithThePage();
  void partialMarkFollowsTyping();
  void partialMarkShowsMarkupAsText();
  void longPastedLinesAreCut_data();
  void longPastedLinesAreCut();

  void largeViewOpensFromThePicturesMenu();
  void largeViewProbeLabelsAreTheAnswersNumbers();
  void largeViewFollowsSetUpsAndRuns();
  void largeViewSaysSettledOnceARunChangesNothing();
  void largeViewSavesItsImageAtTheShownScale();
  void largeViewTooltipInMetres();
  void closingTheMainWindowEndsWithTheLargeViewOpen();

 private:
  QString PictureTip(QPoint pixel) const;
  QString SheetTip(int line) const;
  void Run(const QString& count) const;
};

void TWindowAdditionsTest::initTestCase() {
  // The environment is changed before SetUpApplication, so that whatever reads the locale from it
  // there gets C; the expected tips and labels below write numbers with a decimal point. The
  // application object itself already exists, built by QTEST_MAIN.
  qputenv("LC_ALL", "C");
  SetUpApplication(*qApp);
}

void TWindowAdditionsTest::init() {
  // A failure here makes Qt Test skip the test function and go on with the next, so the tests can
  // use form_ and its controls without checking them.
  QVERIFY(OpenFreshWindow());
}

void TWindowAdditionsTest::cleanup() {
  CloseWindow();
}

// Asks for the tip by sending the help event straight to the picture, with no mouse and no hover
// delay. `pixel` is in the widget's coordinates, which here are the cell's own: pixel (40, 36)
// shows cell (40, 36).
QString TWindowAdditionsTest::PictureTip(QPoint pixel) const {
  QToolTip::hideText();
  auto* picture = Control<TPaintBox>("pb_vana");
  QHelpEvent help(QEvent::ToolTip, pixel, picture->mapToGlobal(pixel));
  QApplication::sendEvent(picture, &help);
  // An event left ignored means that no tip was offered. The empty string is then returned,
  // whatever text QToolTip may still hold from an earlier request.
  return help.isAccepted() ? QToolTip::text() : QString();
}

// `line` is a block number from 0, whereas the tips and notes count sheet lines from 1. Without a
// visible tip the result is empty, which is what the row for a blank line expects.
QString TWindowAdditionsTest::SheetTip(int line) const {
  QToolTip::hideText();
  auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
  const QTextBlock block = sheet->document()->findBlockByNumber(line);
  // cursorRect() answers in viewport coordinates, so the event is sent to the viewport and mapped
  // from it as well. The 3 pixels to the right move the point off the line's left edge onto its
  // first character.
  const QPoint place = sheet->cursorRect(QTextCursor(block)).center() + QPoint(3, 0);
  QHelpEvent help(QEvent::ToolTip, place, sheet->viewport()->mapToGlobal(place));
  QApplication::sendEvent(sheet->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Goes through the window's own field and button, so the count adds to the iterations already made
// since the set-up: 21000 followed by 300 shows 21300. Tests that press cb_Continue alone run the
// count that the fresh window holds, 300.
void TWindowAdditionsTest::Run(const QString& count) const {
  auto* field = Control<QLineEdit>("e_IterCount");
  field->setText(count);
  Click("cb_Continue");
}

// ---- The picture's tooltip ----

void TWindowAdditionsTest::pictureTooltip_data() {
  QTest::addColumn<QStringList>("sheet");  // lines added to the default sheet; "-" for no set-up
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QString>("tip");
  QTest::newRow("before the first set-up: no tip over the empty picture")
      << QStringList{"-"} << QPoint(101, 100) << "";
  QTest::newRow("before the first set-up: no tip over a wall")
      << QStringList{"-"} << QPoint(0, 0) << "";
  QTest::newRow("after a set-up") << QStringList{} << QPoint(101, 100)
                                  << "Cell (101, 100): 0.000000 V, free";
  QTest::newRow("after a set-up: an electrode")
      << QStringList{} << QPoint(40, 36) << "Cell (40, 36): 8.000000 V, fixed";
  // A tank side of 0 ends the set-up in a fault after the grid has been cleared: the interior is
  // free at 0 V and the walls are fixed at 0 V, so a tip is offered although the set-up did not
  // complete.
  QTest::newRow("after a faulted set-up: the cleared grid's free interior")
      << QStringList{"A = 0"} << QPoint(101, 100) << "Cell (101, 100): 0.000000 V, free";
  QTest::newRow("after a faulted set-up: its grounded walls")
      << QStringList{"A = 0"} << QPoint(0, 0) << "Cell (0, 0): 0.000000 V, fixed";
}

void TWindowAdditionsTest::pictureTooltip() {
  QFETCH(QStringList, sheet);
  QFETCH(QPoint, pixel);
  QFETCH(QString, tip);
  // In place before the press, because the rows with "A = 0" fault, and a message box that nobody
  // closes would hold the test inside Click.
  TBoxCloser closer(form_.get());
  // "-" stands for no press at all, while an empty list still presses cb_Reset with the default
  // sheet. Appended lines come after the default ones and so override them.
  if (sheet != QStringList{"-"}) {
    for (const QString& line : sheet)
      Control<QPlainTextEdit>("m_VanaSource")->appendPlainText(line);
    Click("cb_Reset");
  }
  QCOMPARE(PictureTip(pixel), tip);
  QToolTip::hideText();
}

// ---- "Save picture…" ----

void TWindowAdditionsTest::savePictureCompletesABareName() {
  Click("cb_Reset");
  auto* picture = Control<TPaintBox>("pb_vana");
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // The one step fills in the file dialog from inside its event loop; trigger() below returns once
  // the dialog has closed. The line edit is looked up by the object name it has in Qt's own
  // dialog, which a native dialog would not offer.
  TModalScript script({[&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    dialog->setDirectory(folder.path());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(QStringLiteral("bare"));
    QTest::keyClick(name, Qt::Key_Return);
  }});
  picture->SavePictureAction()->trigger();
  QVERIFY(script.Done());
  // The suffix must be added before anything is written, so no file may be left under the bare
  // name.
  QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("bare"))));
  const QImage saved(folder.filePath(QStringLiteral("bare.png")), "PNG");
  // Both sides are brought to one format first, because QImage's comparison also takes the format
  // into account and a PNG may load in another format than the picture's.
  QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
           picture->Image().convertToFormat(QImage::Format_RGB32));
}

// Two modal windows are nested here. The Return typed in the first step opens the message box, so
// that step is still running while the script serves the box with the second. The refused dialog
// then takes another name in place, without a third step.
void TWindowAdditionsTest::savePictureRefusesAForeignSuffix() {
  Click("cb_Reset");
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // Kept for the second step and for the delayed check, which have to tell whether the dialog is
  // still there; the QPointer turns null if it has been destroyed.
  QPointer<QFileDialog> dialog;
  QString refusal;
  bool dialogStayedOpen = false;
  const auto typeName = [&](const QString& text) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setText(text);
    QTest::keyClick(name, Qt::Key_Return);
  };
  // The file name is typed with its foreign suffix already on it, so the name is complete and
  // there is nothing for the dialog to add.
  TModalScript script({[&](QWidget* modal) {
                         dialog = qobject_cast<QFileDialog*>(modal);
                         dialog->setDirectory(folder.path());
                         typeName(QStringLiteral("vana.jpg"));
                       },
                       [&](QWidget* modal) {
                         auto* box = qobject_cast<QMessageBox*>(modal);
                         QVERIFY(box != nullptr);
                         // Copied before the click, as the box may be gone afterwards.
                         refusal = box->text();
                         box->button(QMessageBox::Ok)->click();
                         // While the click is being handled, the box's event loop has yet to
                         // return to the dialog. Looking 50 ms later shows whether the dialog
                         // outlived the refusal; if it did, the valid name closes it and lets
                         // trigger() return.
                         QTimer::singleShot(50, [&] {
                           dialogStayedOpen = dialog != nullptr && dialog->isVisible();
                           if (dialogStayedOpen) typeName(QStringLiteral("vana.png"));
                         });
                       }});
  Control<TPaintBox>("pb_vana")->SavePictureAction()->trigger();
  QVERIFY(script.Done());
  // The message must quote both the name as typed and the suffix taken from it.
  QCOMPARE(refusal, QStringLiteral("The picture is saved as PNG: \u201cvana.jpg\u201d ends in "
                                   "\u201c.jpg\u201d. Give a name that ends in \u201c.png\u201d, "
                                   "or no suffix."));
  QVERIFY(dialogStayedOpen);
  QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("vana.jpg"))));
  QVERIFY(QFile::exists(folder.filePath(QStringLiteral("vana.png"))));
}

// ---- "Copy answer" ----

void TWindowAdditionsTest::copyAnswerPutsTheMemoOnTheClipboard() {
  Click("cb_Reset");
  Click("cd_Evalute");
  auto* memo = Control<QPlainTextEdit>("email");
  const QStringList lines = MemoLines(memo);
  QCOMPARE(lines.size(), 18);
  // A known older text makes a shortcut that does nothing show up as a failure, since the
  // clipboard would still hold it.
  QApplication::clipboard()->setText(QStringLiteral("something older"));
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  // Each line ends in a newline, the last one too, so the expected text is the joined lines plus
  // one more.
  QCOMPARE(QApplication::clipboard()->text(), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  // An amended message goes out as amended, the memo's text untouched.
  memo->appendPlainText(QStringLiteral("Dekuji"));
  memo->findChild<QAction*>(QStringLiteral("copyAnswer"))->trigger();
  QCOMPARE(QApplication::clipboard()->text(),
           (lines + QStringList{"Dekuji"}).join(QLatin1Char('\n')) + QLatin1Char('\n'));
  QCOMPARE(MemoLines(memo), lines + QStringList{"Dekuji"});
}

// What decides is whether the memo holds any character, not whether it holds visible text: an
// empty memo disables the action and leaves the clipboard alone, while a single blank is copied
// with its newline.
void TWindowAdditionsTest::copyAnswerFollowsTheMemo_data() {
  QTest::addColumn<QString>("memoText");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QString>("clipboard");  // after Ctrl+Shift+C and after the action's trigger
  QTest::newRow("an empty memo: disabled, the clipboard kept")
      << QString() << false << QStringLiteral("something older");
  QTest::newRow("a memo with text: enabled, its lines copied")
      << QStringLiteral("a\nb") << true << QStringLiteral("a\nb\n");
  QTest::newRow("one blank line is text: copied as it is")
      << QStringLiteral(" ") << true << QStringLiteral(" \n");
}

void TWindowAdditionsTest::copyAnswerFollowsTheMemo() {
  QFETCH(QString, memoText);
  QFETCH(bool, enabled);
  QFETCH(QString, clipboard);
  ShowPage(kPageMail);
  auto* memo = Control<QPlainTextEdit>("email");
  auto* copyAnswer = memo->findChild<QAction*>(QStringLiteral("copyAnswer"));
  QVERIFY(copyAnswer != nullptr);
  // Through text and back, so that the state follows each change, not only the start.
  memo->setPlainText(QStringLiteral("Dekuji"));
  QVERIFY(copyAnswer->isEnabled());
  memo->clear();
  QVERIFY(!copyAnswer->isEnabled());
  memo->setPlainText(memoText);
  QCOMPARE(copyAnswer->isEnabled(), enabled);
  QApplication::clipboard()->setText(QStringLiteral("something older"));
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(QApplication::clipboard()->text(), clipboard);
  // The older text is put back between the two ways of copying; otherwise the check after
  // trigger() could pass on what the shortcut had copied.
  QApplication::clipboard()->setText(QStringLiteral("something older"));
  copyAnswer->trigger();  // a disabled action ignores it, as its menu entry does a click
  QCOMPARE(QApplication::clipboard()->text(), clipboard);
  QCOMPARE(memo->toPlainText(), memoText);
}

// ---- The mailbox and its note ----

void TWindowAdditionsTest::mailboxNote_data() {
  QTest::addColumn<QString>("mailbox");  // empty: the build's, as without --mailbox
  QTest::addColumn<bool>("noted");
  QTest::newRow("the placeholder is noted") << QString() << true;
  QTest::newRow("a real address is not") << QStringLiteral("vana1@service.test") << false;
  QTest::newRow("the reserved domain in capitals is noted")
      << QStringLiteral("vana1@service.INVALID") << true;
}

// The note depends on the address in force, so the mailbox is set before cd_Evalute writes the
// answer that starts with it. The memo's place is taken before that, to show that the note does
// not push the memo aside.
void TWindowAdditionsTest::mailboxNote() {
  QFETCH(QString, mailbox);
  QFETCH(bool, noted);
  const QRect memoPlace = Control<QWidget>("email")->geometry();
  // An empty column leaves the window's own mailbox in place, and the expected first line then
  // comes from message::ServiceMailbox().
  if (!mailbox.isEmpty()) form_->SetMailbox(mailbox.toStdString());
  Click("cb_Reset");
  Click("cd_Evalute");
  const QString expected =
      mailbox.isEmpty() ? QString::fromUtf8(message::ServiceMailbox().data()) : mailbox;
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")).value(0), expected);
  auto* note = Control<QLabel>("mailbox_note");
  QCOMPARE(note->isVisible(), noted);
  if (noted) {
    QCOMPARE(note->text(), QString::fromUtf8(kMailboxNoteText.data(),
                                             static_cast<qsizetype>(kMailboxNoteText.size())));
  }
  // Just the corner is compared; the height is tested below by what it is needed for, room for 18
  // lines.
  QCOMPARE(Control<QWidget>("email")->pos(), memoPlace.topLeft());
  // All 18 lines stay in sight.
  auto* memo = Control<QPlainTextEdit>("email");
  QVERIFY(memo->viewport()->height() >= 18 * memo->fontMetrics().lineSpacing());
  // A plain text document's layout gives its height in lines, not pixels. With 18 paragraphs, 18.0
  // means that each takes one line; a wrapped line would raise the number.
  QCOMPARE(memo->document()->size().height(), 18.0);  // no answer line wraps
  if (noted) {
    // The note covers none of the answer's text.
    const QRect place = note->geometry();  // in the memo's viewport
    const QStringList lines = MemoLines(memo);
    // For each line, a rectangle runs from the text cursor's place at its start over the width of
    // its characters. It is in viewport coordinates, as the note's geometry is, so the two can be
    // intersected directly. A note beside a short line passes even where it would cover a longer
    // one.
    for (int line = 0; line < lines.size(); ++line) {
      const QRect start = memo->cursorRect(QTextCursor(memo->document()->findBlockByNumber(line)));
      const QRect shown(start.topLeft(),
                        QSize(memo->fontMetrics().horizontalAdvance(lines[line]), start.height()));
      QVERIFY2(!shown.intersects(place), qPrintable(lines[line]));
    }
  }
}

void TWindowAdditionsTest::copyAnswerSitsBesideTheMemosOwnEntries() {
  ShowPage(kPageMail);
  auto* memo = Control<QPlainTextEdit>("email");
  QStringList entries;
  QString shortcut;
  // Planned before the event is sent, so the menu is read and closed whether sendEvent() returns
  // at once or not until the menu is gone. If no menu is up by then, `entries` stays empty and
  // QTRY_VERIFY below fails after its time-out.
  QTimer::singleShot(100, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      // Qt's own entries may carry a mnemonic sign and a shortcut after a tab: "&Copy", a tab and
      // "Ctrl+C" become "Copy". text() returns a copy, so the action keeps its text.
      entries << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
      if (action->text() == QLatin1String("Copy answer")) {
        shortcut = action->shortcut().toString();
        QVERIFY(action->isShortcutVisibleInContextMenu());
      }
    }
    menu->close();
  });
  const QPoint place = memo->viewport()->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, place, memo->viewport()->mapToGlobal(place));
  QApplication::sendEvent(memo->viewport(), &event);
  QTRY_VERIFY(!entries.isEmpty());
  QVERIFY2(entries.contains(QStringLiteral("Copy")), qPrintable(entries.join(", ")));
  QVERIFY2(entries.contains(QStringLiteral("Select All")), qPrintable(entries.join(", ")));
  // The memo's own entries come first, and the added one closes the menu.
  QCOMPARE(entries.last(), QStringLiteral("Copy answer"));
  QCOMPARE(shortcut, QStringLiteral("Ctrl+Shift+C"));
}

// ---- The sheet's marks ----

void TWindowAdditionsTest::sheetMarks_data() {
  QTest::addColumn<QStringList>("sheet");
  QTest::addColumn<int>("line");  // from 0
  QTest::addColumn<bool>("dimmed");
  QTest::addColumn<QString>("tip");
  QTest::newRow("sets: an electrode's x")
      << QStringList{"x1 = 9.89E-0001[m]"} << 0 << false << "x1 = 0.989 m: electrode 1, x";
  QTest::newRow("sets: a probe") << QStringList{"y10 = 7.590E-0001[m]"} << 0 << false
                                 << "y10 = 0.759 m: probe 10, y";
  // The tip names the key without its index: "siqma1" is reported as 'siqma'.
  QTest::newRow("sets nothing: a misspelt key")
      << QStringList{"siqma1 = 2.53E+0004[S/m]"} << 0 << true << "sets nothing: no key 'siqma'";
  QTest::newRow("sets nothing: no key at all")
      << QStringList{"poznamka: opsano z ulohy"} << 0 << true << "sets nothing: no key 'poznamka'";
  QTest::newRow("sets nothing: an index out of range")
      << QStringList{"x20 = 1"} << 0 << true << "sets nothing: no probe 20 (10 to 19)";
  QTest::newRow("sets nothing: a line of signs")
      << QStringList{"--- = ---"} << 0 << true << "sets nothing: no key";
  QTest::newRow("a blank line: neither mark nor tip")
      << QStringList{"x1 = 1", "   "} << 1 << false << "";
  QTest::newRow("overridden by a later line")
      << QStringList{"x1 = 1", "y1 = 2", "X1 = 3"} << 0 << false
      << "x1 = 1 m: electrode 1, x; overridden by line 3";
  QTest::newRow("the last line for a key is not overridden")
      << QStringList{"x1 = 1", "y1 = 2", "X1 = 3"} << 2 << false << "x1 = 3 m: electrode 1, x";
  QTest::newRow("a line that sets nothing overrides nothing")
      << QStringList{"Fi1 = 8", "fi1 = 1e99999999999999999999", "Fi 1 ="} << 0 << false
      << "Fi1 = 8 V: electrode 1, potential; overridden by line 2";
  QTest::newRow("a no-break space reads as a blank, as the set-up reads it")
      << QStringList{"x\u00a01 = 2"} << 0 << false << "x1 = 2 m: electrode 1, x";
  QTest::newRow("a line separator inside a paragraph starts a line, as the set-up reads it")
      << QStringList{"x1 = 1\u2028x1 = 2", "y1 = 3"} << 0 << false
      << "x1 = 1 m: electrode 1, x; overridden by line 2";
  QTest::newRow("lines after a paragraph of two are counted as the set-up counts them")
      << QStringList{"y1 = 1\u2028x1 = 2", "x1 = 3"} << 0 << false << "y1 = 1 m: electrode 1, y";
  QTest::newRow("the override found after a paragraph of two")
      << QStringList{"x1 = 1", "y1 = 1\u2028y1 = 2", "x1 = 3"} << 0 << false
      << "x1 = 1 m: electrode 1, x; overridden by line 4";
}

void TWindowAdditionsTest::sheetMarks() {
  QFETCH(QStringList, sheet);
  QFETCH(int, line);
  QFETCH(bool, dimmed);
  QFETCH(QString, tip);
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  memo->setPlainText(sheet.join(QLatin1Char('\n')));
  // The highlighter is a child of the memo's document, and it marks through the formats of each
  // block's layout, not by changing the text.
  auto* marks = memo->document()->findChild<TSheetHighlighter*>();
  QVERIFY(marks != nullptr);
  const QTextBlock block = memo->document()->findBlockByNumber(line);
  bool dim = false;
  // A line counts as dimmed if one range in the dim colour covers it from end to end.
  // block.length() includes the paragraph separator, hence the 1 taken off: "x1 = 1" has length 7
  // and its mark must have length 6.
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    dim |= range.format.foreground() == marks->DimFormat().foreground() && range.start == 0 &&
           range.length == block.length() - 1;
  }
  QCOMPARE(dim, dimmed);
  QCOMPARE(SheetTip(line), tip);
  QToolTip::hideText();
  // The marks read the lines that the set-up reads (the memo's plain text, split at '\n').
  std::vector<std::string> read;
  // SheetLinesOf splits a block's text at line separators; joined over the blocks in order, its
  // lines must equal the plain text split at newlines, in which a separator has become a newline
  // too. If the two came apart, the line numbers in the tips would be wrong.
  for (QTextBlock b = memo->document()->firstBlock(); b.isValid(); b = b.next()) {
    for (const std::string& text : TSheetHighlighter::SheetLinesOf(b.text())) read.push_back(text);
  }
  QStringList readLines;
  for (const std::string& text : read) readLines << QString::fromStdString(text);
  QCOMPARE(readLines, memo->toPlainText().split(QLatin1Char('\n')));
}

void TWindowAdditionsTest::sheetMarksFollowTyping() {
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  auto* marks = memo->document()->findChild<TSheetHighlighter*>();
  // Looser than the test in sheetMarks: any range in the dim colour counts, whatever its length.
  const auto dimmedLine = [&](int number) {
    for (const auto& range : memo->document()->findBlockByNumber(number).layout()->formats()) {
      if (range.format.foreground() == marks->DimFormat().foreground()) return true;
    }
    return false;
  };
  QVERIFY(!dimmedLine(1));  // "sigma1 = 2.53E+0004[S/m]"
  memo->setFocus(Qt::MouseFocusReason);
  QTextCursor cursor(memo->document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);  // "si|gma1"
  memo->setTextCursor(cursor);
  // Delete takes the "g" to the right of the cursor and the typed letter replaces it, giving
  // "siqma1". The keys go through the memo, so the marks have to be renewed by ordinary editing
  // and not just by setPlainText.
  QTest::keyClick(memo, Qt::Key_Delete);
  QTest::keyClicks(memo, QStringLiteral("q"));
  QVERIFY(dimmedLine(1));
  QCOMPARE(SheetTip(1), QStringLiteral("sets nothing: no key 'siqma'"));
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClicks(memo, QStringLiteral("g"));
  QVERIFY(!dimmedLine(1));
  // A line typed at the end overrides the first line.
  memo->moveCursor(QTextCursor::End);
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, QStringLiteral("A = 2"));
  memo->moveCursor(QTextCursor::Start);
  QCOMPARE(SheetTip(0), QStringLiteral("A = 4.6 m: tank side; overridden by line 44"));
  QToolTip::hideText();
}

// Whether line `number` (from 0) of the memo carries format `mark` over the whole line.
bool LineCarries(const QPlainTextEdit* memo, int number, const QTextCharFormat& mark) {
  const QTextBlock block = memo->document()->findBlockByNumber(number);
  // The whole format is compared, not the colour alone, so the dim mark and the partial mark are
  // told apart even if they share an attribute.
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (range.format == mark && range.start == 0 && range.length == block.length() - 1) {
      return true;
    }
  }
  return false;
}

// The table that the page's test reads as well (tests/shared/sheet_marks_cases.json).
void TWindowAdditionsTest::sheetMarksSharedWithThePage_data() {
  // QStringLiteral takes nothing but a string literal, so the build must define this macro as the
  // file's path in quotes.
  QFile file(QStringLiteral(QUELLOR_SHEET_MARKS_CASES));
  QVERIFY(file.open(QIODevice::ReadOnly));
  // Text that is not valid JSON yields an empty object, and with it a table without rows. Members
  // missing from a row read as 0, false or an empty text.
  const QJsonObject cases = QJsonDocument::fromJson(file.readAll()).object();
  QStringList sheet;
  for (const QJsonValue& line : cases[QStringLiteral("sheet")].toArray()) sheet << line.toString();
  QTest::addColumn<QStringList>("sheet");
  QTest::addColumn<int>("line");  // from 1
  QTest::addColumn<bool>("dimmed");
  QTest::addColumn<bool>("partial");
  QTest::addColumn<QString>("tooltip");
  for (const QJsonValue& value : cases[QStringLiteral("lines")].toArray()) {
    const QJsonObject row = value.toObject();
    QTest::newRow(row[QStringLiteral("what")].toString().toUtf8().constData())
        << sheet << row[QStringLiteral("line")].toInt() << row[QStringLiteral("dimmed")].toBool()
        << row[QStringLiteral("partial")].toBool() << row[QStringLiteral("tooltip")].toString();
  }
}

void TWindowAdditionsTest::sheetMarksSharedWithThePage() {
  QFETCH(QStringList, sheet);
  QFETCH(int, line);
  QFETCH(bool, dimmed);
  QFETCH(bool, partial);
  QFETCH(QString, tooltip);
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  memo->setPlainText(sheet.join(QLatin1Char('\n')));
  const auto* marks = memo->document()->findChild<TSheetHighlighter*>();
  QVERIFY(marks != nullptr);
  // The shared table counts lines from 1, the document's blocks from 0.
  QCOMPARE(LineCarries(memo, line - 1, marks->DimFormat()), dimmed);
  QCOMPARE(LineCarries(memo, line - 1, marks->PartialFormat()), partial);
  QCOMPARE(SheetTip(line - 1), tooltip);
  QToolTip::hideText();
}

void TWindowAdditionsTest::partialMarkFollowsTyping() {
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  const auto* marks = memo->document()->findChild<TSheetHighlighter*>();
  QVERIFY(!LineCarries(memo, 0, marks->PartialFormat()));  // "A = 4.60E+0000[m]"
  memo->setFocus(Qt::MouseFocusReason);
  QTextCursor cursor(memo->document()->firstBlock());
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);  // "A = 4|.60"
  memo->setTextCursor(cursor);
  // "A = 4" is five characters, so the point goes and a comma takes its place: "A =
  // 4,60E+0000[m]".
  QTest::keyClick(memo, Qt::Key_Delete);
  QTest::keyClicks(memo, QStringLiteral(","));
  QVERIFY(LineCarries(memo, 0, marks->PartialFormat()));
  // Reading stops at the comma with 4. The tip quotes what was passed over, up to the unit: the
  // "[m]" is not part of it.
  QCOMPARE(SheetTip(0), QStringLiteral("A = 4 m: tank side\nread as 4 m; ',60E+0000' after the "
                                       "number is not read"));
  QTest::keyClick(memo, Qt::Key_Backspace);
  QTest::keyClicks(memo, QStringLiteral("."));
  QVERIFY(!LineCarries(memo, 0, marks->PartialFormat()));
  QCOMPARE(SheetTip(0), QStringLiteral("A = 4.6 m: tank side"));
  // Editing back must restore the text as well as the marks: the highlighter may not leave
  // anything in the sheet.
  QCOMPARE(memo->toPlainText(), DefaultSheetLines().join(QLatin1Char('\n')));
  QToolTip::hideText();
}

void TWindowAdditionsTest::partialMarkShowsMarkupAsText() {
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  memo->setPlainText(QStringLiteral("A = 4,<b>6</b>&amp;[m]"));
  const QString tip = SheetTip(0);
  QToolTip::hideText();
  // Shown as rich text with the line's characters escaped: what shows is the words themselves.
  QVERIFY(Qt::mightBeRichText(tip));
  // A text document stands in for the tip's display: it interprets the markup and toPlainText()
  // gives what would be seen. Unescaped, the line's tags would vanish here and its entity would
  // shrink to a single sign.
  QTextDocument shown;
  shown.setHtml(tip);
  QCOMPARE(shown.toPlainText(),
           QStringLiteral("A = 4 m: tank side\nread as 4 m; ',<b>6</b>&amp;' after the number "
                          "is not read"));
}

// ---- Lines beyond what the set-up reads ----

void TWindowAdditionsTest::longPastedLinesAreCut_data() {
  const QString sheet = DefaultSheetLines().join(QLatin1Char('\n'));
  // The rows place a setting before, behind or after a run far longer than the limit of 65536, to
  // show which part of a line still counts.
  const QString blanks(1000000, QLatin1Char(' '));
  const QString kept(65536, QLatin1Char(' '));
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("shown");  // the memo's plain text after the paste
  QTest::addColumn<QString>("note");
  QTest::newRow("a million blanks before a side: the line is blanks only")
      << sheet + "\n" + blanks + "A = 3.3" << sheet + "\n" + kept
      << "Line 44 is cut after 65536 characters: the set-up reads no more of a line.";
  // "A = 4.9" is 7 characters and 7 + 65529 = 65536, so the final 7 is cut off and the value stays
  // 4.9. This line takes the place of the sheet's first; section('\n', 1) is the rest from the
  // second line on.
  QTest::newRow("a side before a million blanks and a digit")
      << "A = 4.9" + blanks + "7\n" + sheet.section('\n', 1)
      << "A = 4.9" + kept.left(65529) + "\n" + sheet.section('\n', 1)
      << "Line 1 is cut after 65536 characters: the set-up reads no more of a line.";
  QTest::newRow("a million letters: a name that is no key, wrapped only between letters")
      << sheet + "\n" + QString(1000000, QLatin1Char('a'))
      << sheet + "\n" + QString(65536, QLatin1Char('a'))
      << "Line 44 is cut after 65536 characters: the set-up reads no more of a line.";
  // The pair is two UTF-16 units after 65535 blanks, so the kept line is 65537 units long, one
  // over the limit. Cutting at exactly 65536 would leave half a character.
  QTest::newRow("a surrogate pair across the limit is kept whole")
      << sheet + "\n" + kept.left(65535) + QString::fromUtf8("\U0001F600") + blanks
      << sheet + "\n" + kept.left(65535) + QString::fromUtf8("\U0001F600")
      << "Line 44 is cut after 65536 characters: the set-up reads no more of a line.";
  QTest::newRow("a line separator ends a line: the line after it is kept")
      << sheet + "\nx1 = 1" + blanks + QChar(QChar::LineSeparator) + "A = 4.9"
      << sheet + "\nx1 = 1" + kept.left(65530) + "\nA = 4.9"
      << "Line 44 is cut after 65536 characters: the set-up reads no more of a line.";
  // The note gives the number of cut lines and the first of them. The other long line is number
  // 45, behind the 43 lines of the sheet, which the first one has moved down by one.
  QTest::newRow("two long lines: the note counts them")
      << blanks + "\n" + sheet + "\n" + blanks << kept + "\n" + sheet + "\n" + kept
      << "2 lines, the first line 1, are cut after 65536 characters: the set-up reads no more of "
         "a line.";
}

// The memo cuts each line at the limit, with a note beside it, and "ReSet" reads the
// same as the core from the whole pasted lines, as the headless solver and the page read them;
// one undo brings the sheet before the paste back.
void TWindowAdditionsTest::longPastedLinesAreCut() {
  QFETCH(QString, pasted);
  QFETCH(QString, shown);
  QFETCH(QString, note);
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  const QString before = memo->toPlainText();
  QApplication::clipboard()->setText(pasted);
  memo->setFocus(Qt::MouseFocusReason);
  // Everything is selected first, so the paste replaces the default sheet instead of adding to it.
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  // How long the paste takes is window_sheet_bench's to measure; uncut, a million letters would
  // hold the window for minutes, past the test's time-out.
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  // Lets work that the paste has queued run; the repaint after it then lays out and draws the cut
  // lines within the test, so trouble with long lines shows here.
  QCoreApplication::processEvents();
  memo->repaint();
  QCOMPARE(memo->toPlainText(), shown);
  QCOMPARE(QToolTip::text(), note);
  QToolTip::hideText();

  Click("cb_Reset");
  // The expected tank is built from the uncut lines. Separators become newlines first, since that
  // is how the memo's plain text presents them to the set-up.
  std::vector<std::string> whole;
  QString text = pasted;
  text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
  for (const QString& line : text.split(QLatin1Char('\n'))) whole.push_back(line.toStdString());
  auto expected = std::make_unique<tank::TTank>();
  tank::ApplySheet(*expected, whole);
  // The values are compared exactly, without a tolerance: the cut must not change what is read.
  QVERIFY(Tank().TankSide == expected->TankSide);
  QVERIFY(Tank().Electrode[1].x == expected->Electrode[1].x);
  QVERIFY(Tank().Probe[13].x == expected->Probe[13].x);

  // The press on cb_Reset came in between, so the memo is given the focus again before the undo
  // key.
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), before);
}

// ---- The large view ----

void TWindowAdditionsTest::largeViewOpensFromThePicturesMenu() {
  auto* picture = Control<TPaintBox>("pb_vana");
  QStringList entries;
  for (QAction* action : picture->actions()) entries << action->text();
  // The whole list is compared, so an added, missing or reordered entry fails here.
  QCOMPARE(entries, (QStringList{"Save picture\u2026", "Open large view\u2026"}));
  const QRect formPlace = form_->frameGeometry();
  const QRect picturePlace = picture->geometry();
  TLargeView* view = OpenLargeView();
  QVERIFY(view->isWindow());
  QVERIFY(view->isVisible());
  QVERIFY(view->Scale() >= 2);
  // Larger and smaller: always a whole number of pixels to a cell, every cell shown.
  view->resize(1000, 900);
  // The picture has 205 cells a side, so a width of 615 or more means a scale of at least 3. The
  // check is retried because the view may follow its new size a little later.
  QTRY_VERIFY(view->Rendered().width() >= 205 * 3);
  QCOMPARE(view->Rendered().size(), QSize(205 * view->Scale(), 205 * view->Scale()));
  view->resize(300, 300);
  // Two pixels a cell would need 2 * 205 = 410, more than the window's 300, so the scale must fall
  // to 1.
  QTRY_COMPARE(view->Scale(), 1);
  QCOMPARE(form_->frameGeometry(), formPlace);
  QCOMPARE(picture->geometry(), picturePlace);
  // One view: opening it again brings the same window forward.
  OpenLargeView();
  // The view is a child of the form, so counting the form's children shows whether a second one
  // was made.
  QCOMPARE(form_->findChildren<TLargeView*>().size(), 1);
}

void TWindowAdditionsTest::largeViewProbeLabelsAreTheAnswersNumbers() {
  TLargeView* view = OpenLargeView();
  Click("cb_Reset");
  for (int k = 0; k < 5; ++k) Click("cb_Continue");
  Click("cd_Evalute");
  const QStringList answer = MemoLines(Control<QPlainTextEdit>("email"));
  QCOMPARE(answer.size(), 18);
  QStringList probes;
  // MarkTexts() mixes both kinds of mark: electrode labels begin with "E", and the others begin
  // with the probe's number.
  for (const QString& text : view->MarkTexts()) {
    if (!text.startsWith(QLatin1Char('E'))) probes << text;
  }
  QCOMPARE(probes.size(), 10);
  for (int p = 10; p <= 19; ++p) {
    const QString label = probes.at(p - 10);
    QVERIFY2(label.startsWith(QStringLiteral("%1: ").arg(p)), qPrintable(label));
    QVERIFY2(label.endsWith(QLatin1String(" V")), qPrintable(label));
    const QString volts = label.section(QLatin1Char(' '), 1, 1);
    // The answer's number and the label name the same microvolts.
    const qint64 answered = qRound64(answer.at(7 + p - 10).toDouble() * 1e6);
    // Both texts are turned into whole microvolts before the comparison, so a different number of
    // digits does not matter: 0.5 and 0.500000 both give 500000.
    QCOMPARE(qRound64(volts.toDouble() * 1e6), answered);
    QVERIFY(answered != 0);  // after five runs every probe holds a potential
  }
  QCOMPARE(view->MarkTexts().mid(0, 4), (QStringList{"E1: 8 V", "E2: 1 V", "E3: 10 V", "E4: 3 V"}));
  // Each probe ringed in the picture: probe 10 lies at cell (11, 33).
  const QImage large = view->Rendered();
  const int scale = view->Scale();
  // The radius expected of the ring: two pixels more than the scale, but at least 4. At scale 3 it
  // is 5, and the centre of cell (11, 33) is pixel (34, 100).
  const int ring = std::max(4, scale + 2);
  bool ringed = false;
  const QPoint centre(11 * scale + scale / 2, 33 * scale + scale / 2);
  // Looks along the row to the right of the centre, allowing a pixel either way for how the ring's
  // edge is drawn.
  for (int dx = -1; dx <= 1; ++dx) {
    ringed |= QColor(large.pixel(centre + QPoint(ring + dx, 0))) == QColor(230, 0, 120);
  }
  QVERIFY(ringed);
}

void TWindowAdditionsTest::largeViewFollowsSetUpsAndRuns() {
  // Opened before the first set-up, so that each later state has to reach a view that is already
  // there.
  TLargeView* view = OpenLargeView();
  const QImage before = Control<TPaintBox>("pb_vana")->Image();
  QCOMPARE(view->StatusText(), QStringLiteral("No set-up yet: press ReSet"));
  QVERIFY(view->MarkTexts().isEmpty());
  QCOMPARE(Control<TPaintBox>("pb_vana")->Image(), before);  // the view never draws on it
  Click("cb_Reset");
  QCOMPARE(view->StatusText(), QStringLiteral("Iterations: 0 \u00b7 no run since the set-up"));
  Click("cb_Continue");
  // The label reads "Max.Odchylka = " and a number; everything from the third blank-separated part
  // on is the number alone.
  const QString change = Control<QLabel>("l_MaxDelta")->text().section(QLatin1Char(' '), 2);
  QCOMPARE(view->StatusText(), QStringLiteral("Iterations: 300 \u00b7 largest change of the last "
                                              "run: %1 \u00b5V")
                                   .arg(change));
  // The same surface as pb_vana, cell for cell, away from the marks.
  const QImage large = view->Rendered();
  // Two opposite corners and two cells between them are compared by the middle of their enlarged
  // square.
  const QImage shown = Control<TPaintBox>("pb_vana")->Image();
  for (const QPoint cell : {QPoint(0, 0), QPoint(100, 100), QPoint(150, 20), QPoint(204, 204)}) {
    QCOMPARE(QColor(ShownCell(large, view->Scale(), cell.x(), cell.y())),
             QColor(shown.pixel(cell)));
  }
  // A fault in a run: said so.
  TBoxCloser closer(form_.get());
  // With both conductivities 0 the set-up still succeeds and the fault comes in the run. The
  // single box counted below belongs to that run, and the total stays at 0 because a faulted run
  // is not added.
  Control<QPlainTextEdit>("m_VanaSource")->appendPlainText(QStringLiteral("sigma1 = 0"));
  Control<QPlainTextEdit>("m_VanaSource")->appendPlainText(QStringLiteral("sigma2 = 0"));
  Click("cb_Reset");
  Click("cb_Continue");
  QCOMPARE(closer.Texts().size(), 1);
  QCOMPARE(view->StatusText(),
           QStringLiteral("Iterations: 0 \u00b7 the last run ended in a fault"));
}

void TWindowAdditionsTest::largeViewSaysSettledOnceARunChangesNothing() {
  Click("cb_Reset");
  Run(QStringLiteral("21000"));        // the default sheet settles within this many sweeps
  TLargeView* view = OpenLargeView();  // opened late: it learns the last step from the window
  // The run of 21000 reached the settled state but still changed values on the way, so it may not
  // be called settled yet. That takes a run whose largest change is 0.
  QVERIFY(!view->StatusText().contains(QLatin1String("settled")));
  Run(QStringLiteral("300"));
  QCOMPARE(Control<QLabel>("l_MaxDelta")->text(), QStringLiteral("Max.Odchylka = 0"));
  QCOMPARE(view->StatusText(),
           QStringLiteral("Iterations: 21300 \u00b7 largest change of the last run: 0 \u00b5V "
                          "\u00b7 settled: further runs change nothing"));
  // A run that sweeps nothing changes nothing either, but says nothing of settling.
  Run(QStringLiteral("5"));
  // Sweeps go in tens, so a count of 5 makes none, yet it is added to the total: 21300 + 5 =
  // 21305. Its largest change of 0 therefore proves nothing about the grid.
  QCOMPARE(view->StatusText(),
           QStringLiteral("Iterations: 21305 \u00b7 largest change of the last run: 0 \u00b5V"));
}

void TWindowAdditionsTest::largeViewSavesItsImageAtTheShownScale() {
  Click("cb_Reset");
  Click("cb_Continue");
  TLargeView* view = OpenLargeView();
  view->resize(800, 800);
  // Three pixels a cell need 615 of the window's 800. Waiting for that scale makes sure that an
  // enlarged image is saved and not the plain 205 by 205 picture.
  QTRY_VERIFY(view->Scale() >= 3);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  // The asker takes the place of the file dialog, so the click below does not open a modal window.
  // The name it gives has no suffix, and the file is then looked for as large.png.
  view->SetSavePathAsker([&] { return folder.filePath(QStringLiteral("large")); });
  view->findChild<QPushButton*>(QStringLiteral("largeSave"))->click();
  const QImage saved(folder.filePath(QStringLiteral("large.png")), "PNG");
  QCOMPARE(saved.size(), QSize(205 * view->Scale(), 205 * view->Scale()));
  QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
           view->Rendered().convertToFormat(QImage::Format_RGB32));
}

void TWindowAdditionsTest::largeViewTooltipInMetres() {
  TLargeView* view = OpenLargeView();
  auto* canvas = view->findChild<QWidget*>(QStringLiteral("largeCanvas"));
  // Same method as PictureTip, but the cell is first turned into the middle of its enlarged square
  // on the canvas. The scale is read on each call, as it follows the window's size.
  const auto tipAt = [&](QPoint cell) {
    QToolTip::hideText();
    const int scale = view->Scale();
    const QPoint place(cell.x() * scale + scale / 2, cell.y() * scale + scale / 2);
    QHelpEvent help(QEvent::ToolTip, place, canvas->mapToGlobal(place));
    QApplication::sendEvent(canvas, &help);
    return help.isAccepted() ? QToolTip::text() : QString();
  };
  QCOMPARE(tipAt({40, 36}), QString());  // before the first set-up
  Click("cb_Reset");
  // The default side of 4.6 m over 200 cells is 0.023 m a cell: 40 * 0.023 = 0.920 and 36 * 0.023
  // = 0.828.
  QCOMPARE(tipAt({40, 36}),
           QStringLiteral("Cell (40, 36): 8.000000 V, fixed\nx 0.920 m, y 0.828 m"));
  // The picture is 205 cells wide, more than the grid, so cell (203, 3) can be pointed at but
  // holds no potential to report.
  QCOMPARE(tipAt({203, 3}), QString());  // beyond the grid
  QToolTip::hideText();
}

// As in the program: the main window's closing ends the event loop, with the view still open.
void TWindowAdditionsTest::closingTheMainWindowEndsWithTheLargeViewOpen() {
  TLargeView* view = OpenLargeView();
  QVERIFY(view->isVisible());
  // Queued before exec(), so the press comes once the event loop is running, as a user's would.
  QTimer::singleShot(0, form_.get(), [this] { Click("cb_end"); });
  bool ended = true;
  // Keeps a failure from hanging the test: if the open view holds the loop for 5 seconds, this
  // closes the view so that exec() can return, and `ended` records that help was needed. The timer
  // is bound to the view and is dropped if the view is destroyed first.
  QTimer::singleShot(5000, view, [&] {
    ended = false;
    view->close();
  });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(ended);
  QVERIFY(!form_->isVisible());
}

// Supplies main() with a QApplication. The test class has Q_OBJECT in a .cpp file, so its moc
// output has to be included below, after the class is defined.
QTEST_MAIN(TWindowAdditionsTest)
#include "window_additions_test.moc"
