// A benchmark, not a test of speed: pasting a sheet of 100 000 lines into m_VanaSource, whose marks
// read every pasted line, beside the same paste into a bare memo of the same size and font; then
// one line of 1 000 000 characters, blanks and a key or letters only, which the sheet cuts
// (sheet_line_cut.h), and the line of blanks in the bare memo, which lays it out whole. Run
//   xvfb-run -a build/tests/window/window_sheet_bench
// for the figures (-iterations N for more rounds). Each round also checks that the marks were
// set: the pasted lines that set nothing are dimmed, and only they. The long line's rounds print
// when the paste returned and when the window next handled an event and painted the memo.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "form1.h"
#include "sheet_highlighter.h"
#include "sheet_line.h"
#include "start_up.h"
#include "tank_global.h"
#include "window_driver.h"

namespace {

// The hostile test's mix: lines that set something, later overridden, and lines that set nothing.
QString PastedSheet() {
  const QStringList mix = window_test::PastedNoiseLines();
  QStringList sheet;
  while (sheet.size() < 100000) sheet << mix.at(sheet.size() % mix.size());
  return sheet.join(QLatin1Char('\n'));
}

void Paste(QPlainTextEdit* memo) {
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
}

// 1 000 000 blanks, then a side: one line of a million characters.
QString LongLine() {
  return QString(1000000, QLatin1Char(' ')) + QStringLiteral("A = 3.3");
}

// A million letters: a name that is no key, and a line that Qt can wrap only between letters.
QString LongWord() {
  return QString(1000000, QLatin1Char('a'));
}

// Pastes the long line over the memo's text and prints when the paste returned and when the
// window was responsive again: a queued event handled and the memo painted.
void PasteLongLine(QPlainTextEdit* memo) {
  QElapsedTimer clock;
  clock.start();
  Paste(memo);
  const qint64 pasted = clock.elapsed();
  bool handled = false;
  QMetaObject::invokeMethod(
      memo, [&handled] { handled = true; }, Qt::QueuedConnection);
  while (!handled) QCoreApplication::processEvents();
  memo->repaint();
  qInfo("paste returned after %lld ms, responsive after %lld ms", static_cast<long long>(pasted),
        static_cast<long long>(clock.elapsed()));
}

}  // namespace

class TSheetPasteBench : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetUpApplication(*qApp);
    QVERIFY(OpenFreshWindow());
    QApplication::clipboard()->setText(PastedSheet());
  }
  void cleanupTestCase() { CloseWindow(); }

  void pasteIntoTheMarkedSheet() {
    auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
    QBENCHMARK {
      Paste(sheet);
    }
    QCOMPARE(sheet->blockCount(), 100000);
    const auto* marks = sheet->document()->findChild<TSheetHighlighter*>();
    for (QTextBlock block = sheet->document()->firstBlock(); block.isValid();
         block = block.next()) {
      const tank::TSheetEffect effect = tank::DescribeSheetLine(block.text().toStdString());
      const bool dim = !effect.Sets() && effect.idle != tank::TSheetIdle::Blank;
      const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
      QCOMPARE(!formats.isEmpty() &&
                   formats.first().format.foreground() == marks->DimFormat().foreground(),
               dim);
    }
  }

  void pasteIntoABareMemo() {
    auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
    QPlainTextEdit bare(sheet->parentWidget());
    bare.setGeometry(sheet->geometry());
    bare.setFont(sheet->font());
    bare.show();
    QBENCHMARK {
      Paste(&bare);
    }
    QCOMPARE(bare.blockCount(), 100000);
  }

  void pasteALongLineIntoTheSheet() {
    auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
    QApplication::clipboard()->setText(LongLine());
    QBENCHMARK {
      PasteLongLine(sheet);
    }
    QCOMPARE(sheet->toPlainText(), LongLine().left(65536));
  }

  void pasteALongWordIntoTheSheet() {
    auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
    QApplication::clipboard()->setText(LongWord());
    QBENCHMARK {
      PasteLongLine(sheet);
    }
    QCOMPARE(sheet->toPlainText(), LongWord().left(65536));
  }

  void pasteALongLineIntoABareMemo() {
    auto* sheet = Control<QPlainTextEdit>("m_VanaSource");
    QPlainTextEdit bare(sheet->parentWidget());
    bare.setGeometry(sheet->geometry());
    bare.setFont(sheet->font());
    bare.show();
    QApplication::clipboard()->setText(LongLine());
    QBENCHMARK {
      PasteLongLine(&bare);
    }
    QCOMPARE(bare.toPlainText(), LongLine());
  }
};

QTEST_MAIN(TSheetPasteBench)
#include "window_sheet_bench.moc"
