// The window's texts that need no display: the application title from the program file's name,
// the error box's text from a fault's message, the picture's tooltip for a cell, the sheet's
// tooltip for a line (held to what ApplySheet stores), the PNG name of a saved picture, the outer
// size for a frame and the large view's status line.
#include <QTest>
#include <cstdint>
#include <memory>

#include "app_title.h"
#include "cell_tip.h"
#include "fault_box.h"
#include "picture_save.h"
#include "sheet.h"
#include "sheet_line.h"
#include "sheet_tip.h"
#include "start_up.h"
#include "tank_state.h"
#include "view_marks.h"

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
  void sheetLineTip_data();
  void sheetLineTip();
  void sheetLineEffectIsWhatApplySheetStores_data();
  void sheetLineEffectIsWhatApplySheetStores();
  void pngFileName_data();
  void pngFileName();
  void outerSizeForFrame_data();
  void outerSizeForFrame();
  void viewStatusText_data();
  void viewStatusText();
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

// Sets / sets nothing and why / overridden.
void TWindowTextsTest::sheetLineTip_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("overriddenBy");
  QTest::addColumn<QString>("tip");
  QTest::newRow("an electrode's x") << "x1 = 9.89E-0001[m]" << 0 << "x1 = 0.989 m: electrode 1, x";
  QTest::newRow("the tank side, no index") << "A = 4.60E+0000[m]" << 0 << "A = 4.6 m: tank side";
  QTest::newRow("an index below 10 selects nothing for A") << "A7 = 2" << 0 << "A = 2 m: tank side";
  QTest::newRow("the upper half's conductivity, as written")
      << "sigma1 = 2.53E+0004[S/m]" << 0 << "sigma1 = 25300 S/m: conductivity of the upper half";
  QTest::newRow("the lower half's conductivity")
      << "sigma2 = 1.54E+0005[S/m]" << 0 << "sigma2 = 154000 S/m: conductivity of the lower half";
  QTest::newRow("a type with its two minus signs")
      << "typ1 = 2--" << 0 << "typ1 = 2: electrode 1, type";
  QTest::newRow("a type rounded, ties to even")
      << "typ2 = 2.5" << 0 << "typ2 = 2 (2.5 rounded): electrode 2, type";
  QTest::newRow("an angle") << "alfa3 = 1.571E+0000[rad]" << 0
                            << "alfa3 = 1.571 rad: electrode 3, angle";
  QTest::newRow("a potential, any case")
      << "FI4 = 3.00E+0000[V]" << 0 << "Fi4 = 3 V: electrode 4, potential";
  QTest::newRow("a probe") << "y19 = 2.231E+0000[m]" << 0 << "y19 = 2.231 m: probe 19, y";
  QTest::newRow("a number that reads as nothing stores 0")
      << "x2 = [m]" << 0 << "x2 = 0 m: electrode 2, x";
  QTest::newRow("overridden by a later line")
      << "x1 = 1" << 31 << "x1 = 1 m: electrode 1, x; overridden by line 31";
  QTest::newRow("a misspelt key") << "siqma1 = 2.53E+0004[S/m]" << 0
                                  << "sets nothing: no key 'siqma'";
  QTest::newRow("a name that runs on past a key") << "xx1 = 1" << 0 << "sets nothing: no key 'xx'";
  QTest::newRow("no name at all") << "= 4.6" << 0 << "sets nothing: no key";
  QTest::newRow("a tab before the name ends it") << "\tx1 = 1" << 0 << "sets nothing: no key";
  QTest::newRow("no third conductivity")
      << "sigma3 = 1" << 0 << "sets nothing: no sigma3 (sigma1 or sigma2)";
  QTest::newRow("no electrode 0") << "x = 1" << 0 << "sets nothing: no electrode 0 (1 to 4)";
  QTest::newRow("no electrode 7") << "Fi7 = 1" << 0 << "sets nothing: no electrode 7 (1 to 4)";
  QTest::newRow("no probe 20") << "x20 = 1" << 0 << "sets nothing: no probe 20 (10 to 19)";
  QTest::newRow("a probe takes only x and y")
      << "typ12 = 1" << 0 << "sets nothing: index 12 names a probe, which takes only x and y";
  QTest::newRow("an index beyond 32 bits")
      << "x99999999999 = 1" << 0 << "sets nothing: an index beyond 32 bits";
  QTest::newRow("a type beyond 32 bits is ignored")
      << "typ1 = 3.0E+0009" << 0 << "sets nothing: type 3000000000 does not fit 32 bits";
  QTest::newRow("a type beyond 64 bits faults the set-up")
      << "typ1 = 1.0E+0030" << 0
      << "sets nothing: type 1e+30 lies beyond the 64-bit range, and ReSet stops here with a fault";
  QTest::newRow("a blank line says nothing") << "   " << 0 << "";
}

void TWindowTextsTest::sheetLineTip() {
  QFETCH(QString, line);
  QFETCH(int, overriddenBy);
  QFETCH(QString, tip);
  const tank::TSheetEffect effect = tank::DescribeSheetLine(line.toStdString());
  QCOMPARE(QString::fromStdString(SheetLineTip(effect, overriddenBy)), tip);
}

// A line described as setting an item is one that ApplySheet stores there, with the same value,
// and a line described as setting nothing leaves the whole tank as it was.
void TWindowTextsTest::sheetLineEffectIsWhatApplySheetStores_data() {
  QTest::addColumn<QString>("line");
  for (const char* line : {"A = 4.60E+0000[m]",
                           "a12 = 1",
                           "A99999999999 = 1",
                           "sigma1 = 2.53E+0004[S/m]",
                           "sigma2 = 7",
                           "sigma0 = 1",
                           "sigma3 = 1",
                           "sigma10 = 1",
                           "x1 = 9.89E-0001[m]",
                           "y4 = -2",
                           "x0 = 1",
                           "x5 = 1",
                           "typ3 = 3.5",
                           "typ4 = -2.5",
                           "typ1 = 3.0E+0009",
                           "typ2 = -2147483648",
                           "alfa2 = 4.712",
                           "Fi3 = 1.00E+0001[V]",
                           "fi9 = 1",
                           "x10 = 0.253",
                           "y19 = 2.231",
                           "x20 = 1",
                           "y9 = 1",
                           "fi12 = 1",
                           "sigma15 = 1",
                           "siqma1 = 1",
                           "",
                           "   ",
                           "= 1",
                           "x 1 = 2 . 5",
                           "X0004 = 1",
                           "x1 =",
                           "x1 = 2,5",
                           "Fi1 = 1e99999"}) {
    QTest::newRow(*line == '\0' ? "(empty)" : line) << QString::fromLatin1(line);
  }
}

void TWindowTextsTest::sheetLineEffectIsWhatApplySheetStores() {
  QFETCH(QString, line);
  const std::string text = line.toStdString();
  const tank::TSheetEffect effect = tank::DescribeSheetLine(text);
  // Every parameter at 77 beforehand, so that a stored value of 0 shows as a change.
  tank::TTank before;
  before.TankSide = 77;
  for (int i = 1; i <= 2; ++i) before.Sigma[i] = 77;
  for (int i = 1; i <= 4; ++i) before.Electrode[i] = {77, 77, 77, 77, 77};
  for (int i = 10; i <= 19; ++i) before.Probe[i] = {77, 77};
  auto after = std::make_unique<tank::TTank>();
  after->TankSide = before.TankSide;
  after->Sigma = before.Sigma;
  after->Electrode = before.Electrode;
  after->Probe = before.Probe;
  tank::ApplySheet(*after, std::vector<std::string>{text});
  const int i = effect.line.index;
  Extended stored = 77;
  bool elsewhere = false;  // anything changed but the item described
  using tank::TSheetKey;
  const auto changed = [](Extended a, Extended b) { return a.Bits() != b.Bits(); };
  elsewhere |= effect.key != TSheetKey::TankSide && changed(after->TankSide, before.TankSide);
  for (int k = 1; k <= 2; ++k) {
    const bool mine = effect.Sets() && effect.key == TSheetKey::Sigma && k == i;
    if (mine) stored = after->Sigma[k];
    elsewhere |= !mine && changed(after->Sigma[k], before.Sigma[k]);
  }
  for (int k = 1; k <= 4; ++k) {
    const tank::TElectrode& a = after->Electrode[k];
    const tank::TElectrode& b = before.Electrode[k];
    const bool mine = effect.Sets() && k == i;
    const auto item = [&](TSheetKey key, Extended av, Extended bv) {
      if (mine && effect.key == key) {
        stored = av;
      } else {
        elsewhere |= changed(av, bv);
      }
    };
    item(TSheetKey::ElectrodeTyp, a.typ, b.typ);
    item(TSheetKey::ElectrodeX, a.x, b.x);
    item(TSheetKey::ElectrodeY, a.y, b.y);
    item(TSheetKey::ElectrodeAlfa, a.alfa, b.alfa);
    item(TSheetKey::ElectrodeFi, a.Fi, b.Fi);
  }
  for (int k = 10; k <= 19; ++k) {
    const bool mine = effect.Sets() && k == i;
    if (mine && effect.key == TSheetKey::ProbeX) {
      stored = after->Probe[k].x;
    } else {
      elsewhere |= changed(after->Probe[k].x, before.Probe[k].x);
    }
    if (mine && effect.key == TSheetKey::ProbeY) {
      stored = after->Probe[k].y;
    } else {
      elsewhere |= changed(after->Probe[k].y, before.Probe[k].y);
    }
  }
  if (effect.Sets() && effect.key == TSheetKey::TankSide) stored = after->TankSide;
  QVERIFY2(!elsewhere, "the line changed an item it is not described as setting");
  if (effect.Sets()) {
    QVERIFY(!changed(stored, effect.stored));
  }
}

void TWindowTextsTest::pngFileName_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");  // empty: refused
  QTest::newRow("a bare name gets .png") << "/tmp/vana"
                                         << "/tmp/vana.png";
  QTest::newRow("a PNG name stays") << "/tmp/vana.png"
                                    << "/tmp/vana.png";
  QTest::newRow("any case of png") << "/tmp/vana.PNG"
                                   << "/tmp/vana.PNG";
  QTest::newRow("a final full stop is not doubled") << "/tmp/vana."
                                                    << "/tmp/vana.png";
  QTest::newRow("a full stop in a folder name is no suffix") << "/tmp/run.2/vana"
                                                             << "/tmp/run.2/vana.png";
  QTest::newRow("another picture format is refused") << "/tmp/vana.jpg"
                                                     << "";
  QTest::newRow("an unknown suffix is refused") << "/tmp/vana.v2"
                                                << "";
}

void TWindowTextsTest::pngFileName() {
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  QCOMPARE(PngFileName(chosen).value_or(QString()), written);
}

void TWindowTextsTest::outerSizeForFrame_data() {
  QTest::addColumn<QSize>("frame");
  QTest::addColumn<QSize>("outer");
  QTest::newRow("no window manager") << QSize(0, 0) << QSize(554, 408);
  QTest::newRow("the frame it was laid out for") << QSize(8, 27) << QSize(554, 408);
  QTest::newRow("a thinner frame leaves the size") << QSize(2, 22) << QSize(554, 408);
  QTest::newRow("a 42-pixel title bar grows the height") << QSize(2, 47) << QSize(554, 428);
  QTest::newRow("wide borders grow the width") << QSize(20, 27) << QSize(566, 408);
}

void TWindowTextsTest::outerSizeForFrame() {
  QFETCH(QSize, frame);
  QFETCH(QSize, outer);
  QCOMPARE(OuterSizeForFrame(frame, QSize(546, 381)), outer);
}

void TWindowTextsTest::viewStatusText_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("faulted");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("change");  // of one free cell against VanaRef, µV
  QTest::addColumn<QString>("status");
  const QString prefix = QStringLiteral("Iterations: 300 \u00b7 ");
  QTest::newRow("before a set-up")
      << int(TTankStep::kNone) << false << 0 << 0 << "No set-up yet: press ReSet";
  QTest::newRow("after a set-up") << int(TTankStep::kSetUp) << false << 0 << 5
                                  << prefix + "no run since the set-up";
  QTest::newRow("after a faulted set-up")
      << int(TTankStep::kSetUp) << true << 0 << 5 << prefix + "the set-up ended in a fault";
  QTest::newRow("a run that still changes")
      << int(TTankStep::kRun) << false << 300 << -12
      << prefix + "largest change of the last run: 12 \u00b5V";
  QTest::newRow("a run that changed nothing: settled")
      << int(TTankStep::kRun) << false << 300 << 0
      << prefix +
             "largest change of the last run: 0 \u00b5V \u00b7 settled: further runs change "
             "nothing";
  QTest::newRow("a run of 9 makes no sweep: not settled")
      << int(TTankStep::kRun) << false << 9 << 0
      << prefix + "largest change of the last run: 0 \u00b5V";
  QTest::newRow("a faulted run") << int(TTankStep::kRun) << true << 300 << 0
                                 << prefix + "the last run ended in a fault";
}

void TWindowTextsTest::viewStatusText() {
  QFETCH(int, kind);
  QFETCH(bool, faulted);
  QFETCH(int, count);
  QFETCH(int, change);
  QFETCH(QString, status);
  auto tank = std::make_unique<tank::TTank>();
  tank->IterTotal = 300;
  tank->Vana[50][50] = {1000 + change, true};
  tank->VanaRef[50][50] = {1000, false};
  tank->Vana[60][60] = {999999, false};  // a fixed cell's difference does not count
  const TTankStep step{static_cast<TTankStep::TKind>(kind), faulted, count};
  QCOMPARE(QString::fromStdString(ViewStatusText(*tank, step)), status);
}

QTEST_APPLESS_MAIN(TWindowTextsTest)
#include "window_texts_test.moc"
