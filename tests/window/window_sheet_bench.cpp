// A benchmark, not a test of speed: pasting a sheet of 100 000 lines into m_VanaSource, whose marks
// read every pasted line, beside the same paste into a bare memo of the same size and font. Run
//   xvfb-run -a build/tests/window/window_sheet_bench
// for the figures (-iterations N for more rounds). Each round also checks that the marks were
// set: the pasted lines that set nothing are dimmed, and only they.
#include <QApplication>
#include <QClipboard>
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
};

QTEST_MAIN(TSheetPasteBench)
#include "window_sheet_bench.moc"
