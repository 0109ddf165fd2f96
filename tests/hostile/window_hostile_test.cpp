// Hostile input to the window: a huge pasted sheet, count texts that give odd counts, probes
// outside the tank, a tank side of 0 and two conductivities of 0. Each case checks what the
// window shows (the error box where a fault is due, none elsewhere) and then that the window is
// still fully usable: the default sheet set up, one run of 300 and the message come out exactly
// as the tank core computes them on its own.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

#include "count.h"
#include "fault.h"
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
using window_test::PastedNoiseLines;
using window_test::TBoxCloser;

constexpr int kPageVana = 2;
constexpr int kPageMail = 4;

const QRect kWholeSurface(0, 0, tank::TSurface::kSize, tank::TSurface::kSize);
const QRect kCells(0, 0, tank::kGridSize, tank::kGridSize);

const QString kInvalid = QStringLiteral("Invalid floating point operation.");
const QString kByZero = QStringLiteral("Floating point division by zero.");
const QString kOverflow = QStringLiteral("Floating point overflow.");

std::vector<std::string> StdLines(const QStringList& lines) {
  std::vector<std::string> result;
  for (const QString& line : lines) result.push_back(line.toStdString());
  return result;
}

// What the core computes on its own for a sheet and (where N is given) a run of count N and the
// message on the "VANA 1" page: the tank, the picture, the run's labels, the message lines and
// the texts of the faults met on the way (as the error box shows them), each step going on from
// where the last one left off.
struct TReference {
  std::unique_ptr<tank::TTank> tank = std::make_unique<tank::TTank>();
  std::unique_ptr<tank::TSurface> surface = std::make_unique<tank::TSurface>();
  // As a fresh window shows them until a run completes.
  QString iterCountText = QStringLiteral("Poc.Iteraci =");
  QString maxDeltaText = QStringLiteral("Max.Odchylka =");
  QStringList mail;
  QStringList faults;

  TReference(const QStringList& sheet, std::optional<std::int32_t> N) {
    Step([&] { tank::SetUpTank(*tank, *surface, StdLines(sheet)); });
    if (!N) return;
    Step([&] {
      const std::int32_t maxDelta = tank::RunRelaxation(*tank, *surface, *N, {});
      iterCountText = QString::fromStdString(tank::IterCountText(tank->IterTotal));
      maxDeltaText = QString::fromStdString(tank::MaxDeltaText(maxDelta));
    });
    message::TMailInput input;
    input.userId = "<USERID>";
    input.password = "<HESLO>";
    Step([&] {
      message::ComposeVanaMail(
          *tank, input, [&](const std::string& line) { mail << QString::fromStdString(line); });
    });
  }

 private:
  template <class F>
  void Step(F step) {
    try {
      step();
    } catch (const tank::TFault& fault) {
      faults << QString::fromStdString(fault.what()) + QLatin1Char('.');
    }
  }
};

bool SameGrid(const tank::TGrid& a, const tank::TGrid& b) {
  for (int X = 0; X < tank::kGridSize; ++X) {
    for (int Y = 0; Y < tank::kGridSize; ++Y) {
      if (a[X][Y].Value != b[X][Y].Value || a[X][Y].Free != b[X][Y].Free) return false;
    }
  }
  return true;
}

QImage PictureOf(const tank::TSurface& surface) {
  QImage image(tank::TSurface::kSize, tank::TSurface::kSize, QImage::Format_RGB32);
  for (int Y = 0; Y < tank::TSurface::kSize; ++Y) {
    for (int X = 0; X < tank::TSurface::kSize; ++X) {
      image.setPixel(X, Y, tank::ToArgb32(surface.GetPixel(X, Y)));
    }
  }
  return image;
}

}  // namespace

class THostileWindowTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void pastedSheetOf100000LinesSetsUp();
  void countsSmallOrNegative_data();
  void countsSmallOrNegative();
  void mostNegativeCountTwiceWrapsTheTotalBackToZero();
  void probes_data();
  void probes();
  void tankSideZero_data();
  void tankSideZero();
  void conductivitiesZero_data();
  void conductivitiesZero();
  void hugeConductivity_data();
  void hugeConductivity();

 private:
  void SetSheet(const QStringList& lines) const {
    Control<QPlainTextEdit>("m_VanaSource")->setPlainText(lines.join(QLatin1Char('\n')));
  }
  // Types the count over what the field holds, as a user would.
  void TypeCount(const QString& text) const {
    auto* count = Control<QLineEdit>("e_IterCount");
    count->setFocus(Qt::MouseFocusReason);
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Delete);
    QTest::keyClicks(count, text);
  }
  QString Text(const char* label) const { return Control<QLabel>(label)->text(); }
  bool Enabled(const char* button) const { return Control<QPushButton>(button)->isEnabled(); }
  void ShowsWhatTheCoreComputed(const TReference& reference, QRect area = kWholeSurface) const;
  void StillDoesTheWholeJob() const;
};

void THostileWindowTest::initTestCase() {
  qputenv("LC_ALL", "C");  // numbers in the message with a full stop
  SetUpApplication(*qApp);
}

void THostileWindowTest::init() {
  QVERIFY(OpenFreshWindow());
}

void THostileWindowTest::cleanup() {
  CloseWindow();
}

// The grid, the picture and the run's labels are the core's. `area` is the part of the picture
// compared: the cells' part after earlier presses, as a probe mark beyond the grid but on the
// surface stays there (no set-up redraws it).
void THostileWindowTest::ShowsWhatTheCoreComputed(const TReference& reference, QRect area) const {
  QVERIFY(SameGrid(Tank().Vana, reference.tank->Vana));
  QCOMPARE(Tank().IterTotal, reference.tank->IterTotal);
  QCOMPARE(Control<TPaintBox>("pb_vana")->Image().convertToFormat(QImage::Format_RGB32).copy(area),
           PictureOf(*reference.surface).copy(area));
  QCOMPARE(Text("l_IterCount"), reference.iterCountText);
  QCOMPARE(Text("l_MaxDelta"), reference.maxDeltaText);
}

// The default sheet, "ReSet", "Iterating" with 300 and "Make e-mail" on the "VANA 1" page, with
// no error box: the answer is the core's.
void THostileWindowTest::StillDoesTheWholeJob() const {
  const TReference reference(DefaultSheetLines(), 300);
  TBoxCloser closer(form_.get());
  ShowPage(kPageVana);
  SetSheet(DefaultSheetLines());
  TypeCount(QStringLiteral("300"));
  Click("cb_Reset");
  QVERIFY(Enabled("cb_Continue"));
  Click("cb_Continue");
  Click("cd_Evalute");
  QCOMPARE(closer.Texts(), QStringList());
  ShowsWhatTheCoreComputed(reference, kCells);
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")), reference.mail);
  QCOMPARE(Control<QTabWidget>("tab")->currentIndex(), kPageMail);
  QVERIFY(Enabled("cb_Reset"));
  QVERIFY(Enabled("cb_Continue"));
}

// ---- A huge sheet ----

void THostileWindowTest::pastedSheetOf100000LinesSetsUp() {
  // 99 957 lines that a later line overrides or that mean nothing, then the default sheet: the
  // set-up is the default one, and the memo keeps every pasted character.
  const QStringList noise = PastedNoiseLines();
  QStringList sheet;
  const QStringList tail = DefaultSheetLines();
  while (sheet.size() < 100000 - tail.size()) sheet << noise.at(sheet.size() % noise.size());
  sheet << tail;
  QCOMPARE(sheet.size(), 100000);
  const QString pasted = sheet.join(QLatin1Char('\n'));

  TBoxCloser closer(form_.get());
  ShowPage(kPageVana);
  auto* memo = Control<QPlainTextEdit>("m_VanaSource");
  memo->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(pasted);
  QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(memo->toPlainText(), pasted);
  Click("cb_Reset");
  QCOMPARE(closer.Texts(), QStringList());
  QVERIFY(Enabled("cb_Continue"));
  const TReference reference(sheet, std::nullopt);
  QVERIFY(SameGrid(Tank().Vana, reference.tank->Vana));
  QCOMPARE(Control<TPaintBox>("pb_vana")->Image().convertToFormat(QImage::Format_RGB32),
           PictureOf(*reference.surface));
  QCOMPARE(memo->toPlainText(), pasted);
  StillDoesTheWholeJob();
}

// ---- Count texts that give a small or a negative count ----

void THostileWindowTest::countsSmallOrNegative_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("N");
  QTest::newRow("the usual 300") << "300" << 300;
  QTest::newRow("empty: no sweep") << "" << 0;
  QTest::newRow("letters: no sweep") << "abc" << 0;
  QTest::newRow("three spaces: no sweep") << "   " << 0;
  QTest::newRow("digits then a letter") << "12x" << 12;
  QTest::newRow("a leading space is skipped") << " 12" << 12;
  QTest::newRow("a trailing space ends the digits") << "12 " << 12;
  QTest::newRow("plus sign") << "+5" << 5;
  QTest::newRow("negative: no sweep, the total falls") << "-5" << -5;
  QTest::newRow("an incomplete negative loses its sign") << "-12x" << 12;
  QTest::newRow("a decimal point ends the digits") << "3.7" << 3;
  QTest::newRow("dollar hexadecimal") << "$10" << 16;
  QTest::newRow("x hexadecimal") << "x10" << 16;
  QTest::newRow("0x hexadecimal") << "0x10" << 16;
  QTest::newRow("2^31 wraps to the most negative") << "2147483648" << INT32_MIN;
  QTest::newRow("the most negative") << "-2147483648" << INT32_MIN;
  QTest::newRow("eight hexadecimal F: -1") << "$FFFFFFFF" << -1;
}

void THostileWindowTest::countsSmallOrNegative() {
  QFETCH(QString, text);
  QFETCH(int, N);
  const TReference reference(DefaultSheetLines(), N);
  TBoxCloser closer(form_.get());
  Click("cb_Reset");
  TypeCount(text);
  QCOMPARE(Control<QLineEdit>("e_IterCount")->text(), text);
  Click("cb_Continue");
  QCOMPARE(closer.Texts(), QStringList());
  QCOMPARE(Tank().IterTotal, N);
  QCOMPARE(Text("l_IterCount"), QStringLiteral("Poc.Iteraci = %1").arg(N));
  ShowsWhatTheCoreComputed(reference);
  QCOMPARE(Control<QProgressBar>("bp_state")->value(), 10);
  QVERIFY(Enabled("cb_Reset"));
  QVERIFY(Enabled("cb_Continue"));
  StillDoesTheWholeJob();
}

void THostileWindowTest::mostNegativeCountTwiceWrapsTheTotalBackToZero() {
  TBoxCloser closer(form_.get());
  Click("cb_Reset");
  TypeCount(QStringLiteral("-2147483648"));
  Click("cb_Continue");
  QCOMPARE(Text("l_IterCount"), QStringLiteral("Poc.Iteraci = -2147483648"));
  Click("cb_Continue");
  QCOMPARE(Text("l_IterCount"), QStringLiteral("Poc.Iteraci = 0"));
  QCOMPARE(Text("l_MaxDelta"), QStringLiteral("Max.Odchylka = 0"));
  QCOMPARE(closer.Texts(), QStringList());
  StillDoesTheWholeJob();
}

// ---- Probes outside the tank ----

void THostileWindowTest::probes_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("boxes");  // in the run, then in the message
  QTest::addColumn<int>("lines");          // of the message
  const auto outside = [](int probe) {
    return QStringList{QStringLiteral("Probe point %1 lies outside the tank.").arg(probe)};
  };
  QTest::newRow("beyond the far wall: the message stops at its line")
      << "x10 = 9.0E+0000[m]" << outside(10) << 7;
  QTest::newRow("a negative coordinate") << "y15 = -1.0E+0000[m]" << outside(15) << 12;
  QTest::newRow("one cell past the wall") << "x19 = 4.63E+0000[m]" << outside(19) << 16;
  // 2^32 + 11 cells: the low 32 bits alone would name cell 11.
  QTest::newRow("2^32 cells beyond the wall, not aliased onto the grid")
      << "x10 = 9.8784248061E+0007[m]" << outside(10) << 7;
  QTest::newRow("on the wall is inside") << "x19 = 4.6E+0000[m]" << QStringList() << 18;
  QTest::newRow("beyond the 64-bit cell range: the run and the message fault")
      << "y12 = 1.0E+0030[m]" << QStringList{kInvalid, kInvalid} << 9;
}

void THostileWindowTest::probes() {
  QFETCH(QString, line);
  QFETCH(QStringList, boxes);
  QFETCH(int, lines);
  const QStringList sheet = DefaultSheetLines() << line;
  const TReference reference(sheet, 300);
  QCOMPARE(reference.faults, boxes);
  QCOMPARE(reference.mail.size(), lines);
  TBoxCloser closer(form_.get());
  SetSheet(sheet);
  Click("cb_Reset");
  Click("cb_Continue");
  Click("cd_Evalute");
  QCOMPARE(closer.Texts(), boxes);
  ShowsWhatTheCoreComputed(reference);
  QCOMPARE(MemoLines(Control<QPlainTextEdit>("email")), reference.mail);
  // A message that faulted does not bring its page to the front.
  QCOMPARE(Control<QTabWidget>("tab")->currentIndex(), boxes.isEmpty() ? kPageMail : kPageVana);
  StillDoesTheWholeJob();
}

// ---- A tank side of 0 ----

void THostileWindowTest::tankSideZero_data() {
  QTest::addColumn<bool>("setUpBefore");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("boxes");  // "ReSet", then "Iterating" where it can be pressed
  QTest::newRow("first set-up: the first vertex divides by zero")
      << false << "A = 0" << QStringList{kByZero};
  QTest::newRow("first set-up, electrode 1 at x 0: zero by zero")
      << false << "A = 0\nx1 = 0" << QStringList{kInvalid};
  QTest::newRow("after a set-up: ReSet faults, the run faults at the first probe mark")
      << true << "A = 0" << QStringList{kByZero, kByZero};
  QTest::newRow("a negative tank side sets up, its probes lie outside")
      << false << "A = -4.6" << QStringList();
}

void THostileWindowTest::tankSideZero() {
  QFETCH(bool, setUpBefore);
  QFETCH(QString, line);
  QFETCH(QStringList, boxes);
  TBoxCloser closer(form_.get());
  if (setUpBefore) Click("cb_Reset");
  SetSheet(DefaultSheetLines() << line.split(QLatin1Char('\n')));
  Click("cb_Reset");
  if (Enabled("cb_Continue")) Click("cb_Continue");
  QCOMPARE(closer.Texts(), boxes);
  QVERIFY(Enabled("cb_Reset"));
  StillDoesTheWholeJob();
}

// ---- Both conductivities 0 ----

void THostileWindowTest::conductivitiesZero_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("boxes");
  QTest::newRow("a run of 300 faults at the interface row") << "300" << QStringList{kInvalid};
  QTest::newRow("a run of 10, one sweep, faults too") << "10" << QStringList{kInvalid};
  QTest::newRow("a run of 9 makes no sweep and does not fault") << "9" << QStringList();
  QTest::newRow("a negative run makes no sweep") << "-300" << QStringList();
}

void THostileWindowTest::conductivitiesZero() {
  QFETCH(QString, count);
  QFETCH(QStringList, boxes);
  const QStringList sheet = DefaultSheetLines() << QStringLiteral("sigma1 = 0[S/m]")
                                                << QStringLiteral("sigma2 = 0[S/m]");
  const TReference reference(sheet, tank::TextToCount(count.toStdString()));
  QCOMPARE(reference.faults, boxes);
  TBoxCloser closer(form_.get());
  SetSheet(sheet);
  Click("cb_Reset");
  TypeCount(count);
  Click("cb_Continue");
  QCOMPARE(closer.Texts(), boxes);
  // A fault leaves the grid as the sweep left it, and the labels and the total untouched.
  QVERIFY(SameGrid(Tank().Vana, reference.tank->Vana));
  QCOMPARE(Tank().IterTotal, reference.tank->IterTotal);
  if (!boxes.isEmpty()) {
    QCOMPARE(Text("l_IterCount"), QStringLiteral("Poc.Iteraci ="));
    QCOMPARE(Text("l_MaxDelta"), QStringLiteral("Max.Odchylka ="));
  }
  StillDoesTheWholeJob();
}

// ---- A huge conductivity ----

void THostileWindowTest::hugeConductivity_data() {
  QTest::addColumn<QString>("sheet");
  QTest::addColumn<int>("faultingRun");
  QTest::addColumn<QString>("iterCount");
  QTest::addColumn<QString>("maxDelta");
  QTest::newRow("the upper product overflows in the first run")
      << "A = 4\nsigma1 = 1e4930\ny1 = 2\ntyp1 = 1\nFi1 = 1" << 1 << "Poc.Iteraci ="
      << "Max.Odchylka =";
  QTest::newRow("the upper product overflows in the eighth run")
      << "A = 4\nsigma1 = 1e4928\nsigma2 = 1e5\nx1 = 2\ny1 = 1.2\ntyp1 = 1\nalfa1 = 0\n"
         "Fi1 = 400\nx10 = 1\ny10 = 1"
      << 8 << "Poc.Iteraci = 70"
      << "Max.Odchylka = 14081805";
}

// The box names the first faulting step, the product's overflow, not the rounding after it; the
// labels keep the last completed run's texts.
void THostileWindowTest::hugeConductivity() {
  QFETCH(QString, sheet);
  QFETCH(int, faultingRun);
  QFETCH(QString, iterCount);
  QFETCH(QString, maxDelta);
  TBoxCloser closer(form_.get());
  SetSheet(sheet.split(QLatin1Char('\n')));
  Click("cb_Reset");
  TypeCount(QStringLiteral("10"));
  int run = 0;
  while (closer.Texts().isEmpty() && run < 10) {
    Click("cb_Continue");
    ++run;
  }
  QCOMPARE(closer.Texts(), QStringList{kOverflow});
  QCOMPARE(run, faultingRun);
  QCOMPARE(Text("l_IterCount"), iterCount);
  QCOMPARE(Text("l_MaxDelta"), maxDelta);
  StillDoesTheWholeJob();
}

QTEST_MAIN(THostileWindowTest)
#include "window_hostile_test.moc"
