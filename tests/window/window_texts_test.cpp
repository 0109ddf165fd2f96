// The window's texts that need no display: the application title from the program file's name,
// the error box's text from a fault's message, and the picture's tooltip for a cell.
#include <QTest>
#include <cstdint>
#include <memory>

#include "app_title.h"
#include "cell_tip.h"
#include "fault_box.h"
#include "tank_state.h"

class TWindowTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data();
  void applicationTitle();
  void faultBoxText_data();
  void faultBoxText();
  void voltsText_data();
  void voltsText();
  void cellTipText_data();
  void cellTipText();
};

void TWindowTextsTest::applicationTitle_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("the build's program file") << "build/quellor"
                                            << "Quellor";
  QTest::newRow("cut at the first full stop, the rest lower-cased") << "C:/bin/TANK.SOLVER.EXE"
                                                                    << "Tank";
  QTest::newRow("a Windows folder separator") << "C:\\Apps\\QUELLOR.EXE"
                                              << "Quellor";
  QTest::newRow("no folder") << "Vana"
                             << "Vana";
  QTest::newRow("mixed case inside the name") << "/opt/QuellorApp"
                                              << "Quellorapp";
  QTest::newRow("digits and signs stay") << "./q2000-B.bin"
                                         << "Q2000-b";
  QTest::newRow("letters beyond A..Z are not changed") << "/usr/bin/\xc3\x89LEKTRA"
                                                       << "\xc3\x89lektra";
  QTest::newRow("a name that starts with its full stop") << "/home/u/.quellor"
                                                         << "";
  QTest::newRow("nothing") << ""
                           << "";
}

void TWindowTextsTest::applicationTitle() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(QString::fromStdString(ApplicationTitle(path.toStdString())), title);
}

void TWindowTextsTest::faultBoxText_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("text");
  QTest::newRow("a floating-point fault gets its full stop") << "Invalid floating point operation"
                                                             << "Invalid floating point operation.";
  QTest::newRow("division by zero") << "Floating point division by zero"
                                    << "Floating point division by zero.";
  QTest::newRow("a full stop already there stays single") << "Done."
                                                          << "Done.";
  QTest::newRow("a digit sorts after the full stop") << "Probe point 19"
                                                     << "Probe point 19.";
  QTest::newRow("a slash sorts after the full stop") << "see a/b/"
                                                     << "see a/b/.";
  QTest::newRow("a minus sign sorts before it") << "value -"
                                                << "value -";
  QTest::newRow("a comma sorts before it") << "first,"
                                           << "first,";
  QTest::newRow("an exclamation mark sorts before it") << "Stop!"
                                                       << "Stop!";
  QTest::newRow("a question mark sorts after it") << "Why?"
                                                  << "Why?.";
  QTest::newRow("a trailing blank sorts before it") << "blank "
                                                    << "blank ";
  QTest::newRow("a non-ASCII last letter sorts after it") << "Chyba \xc5\xbe"
                                                          << "Chyba \xc5\xbe.";
  QTest::newRow("an empty message stays empty") << ""
                                                << "";
}

void TWindowTextsTest::faultBoxText() {
  QFETCH(QString, message);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(FaultBoxText(message.toStdString())), text);
}

void TWindowTextsTest::voltsText_data() {
  QTest::addColumn<int>("microvolts");
  QTest::addColumn<QString>("separator");
  QTest::addColumn<QString>("text");
  QTest::newRow("an electrode at 8 V") << 8000000 << "."
                                       << "8.000000";
  QTest::newRow("zero") << 0 << "."
                        << "0.000000";
  QTest::newRow("one microvolt keeps its leading zeros") << 1 << "."
                                                         << "0.000001";
  QTest::newRow("a small negative value keeps its sign") << -5 << "."
                                                         << "-0.000005";
  QTest::newRow("all digits of a relaxed value") << -1234567 << "."
                                                 << "-1.234567";
  QTest::newRow("the largest cell value") << 2147483647 << "."
                                          << "2147.483647";
  QTest::newRow("the smallest cell value") << std::int32_t{-2147483647 - 1} << "."
                                           << "-2147.483648";
  QTest::newRow("a decimal comma") << 10000000 << ","
                                   << "10,000000";
}

void TWindowTextsTest::voltsText() {
  QFETCH(int, microvolts);
  QFETCH(QString, separator);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(VoltsText(microvolts, separator.toStdString())), text);
}

void TWindowTextsTest::cellTipText_data() {
  QTest::addColumn<int>("X");
  QTest::addColumn<int>("Y");
  QTest::addColumn<QString>("text");
  QTest::newRow("an electrode cell") << 40 << 36 << "Cell (40, 36): 8.000000 V, fixed";
  QTest::newRow("a relaxed cell") << 100 << 99 << "Cell (100, 99): -0.250000 V, free";
  QTest::newRow("a wall") << 200 << 0 << "Cell (200, 0): 0.000000 V, fixed";
}

void TWindowTextsTest::cellTipText() {
  QFETCH(int, X);
  QFETCH(int, Y);
  QFETCH(QString, text);
  auto tank = std::make_unique<tank::TTank>();
  tank->Vana[40][36] = {8000000, false};
  tank->Vana[100][99] = {-250000, true};
  QCOMPARE(QString::fromStdString(CellTipText(*tank, X, Y, ".")), text);
}

QTEST_APPLESS_MAIN(TWindowTextsTest)
#include "window_texts_test.moc"
