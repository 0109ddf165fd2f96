// The window for a screen reader: every field, the picture and the progress bar have an
// accessible name, the picture describes the tank's state as the large view's status line does,
// and the result labels are read with their new text.
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "window_driver.h"

class TWindowAccessibleTest : public QObject, public window_test::TFormDriver {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenFreshWindow()); }
  void cleanup() { CloseWindow(); }
  void controlName_data();
  void controlName();
  void pictureDescription_data();
  void pictureDescription();
  void resultLabelsSpeakTheirNewText();

 private:
  QString AccessibleText(const char* control, QAccessible::Text kind) const {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Control<QWidget>(control));
    return face == nullptr ? QStringLiteral("(no interface)") : face->text(kind);
  }
};

void TWindowAccessibleTest::controlName_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  QTest::newRow("the user id field") << "e_userid"
                                     << "User id";
  QTest::newRow("the password field") << "e_password"
                                      << "Password";
  QTest::newRow("the parameter sheet") << "m_VanaSource"
                                       << "Parameter sheet";
  QTest::newRow("the iteration count") << "e_IterCount"
                                       << "Iteration count";
  QTest::newRow("the answer memo") << "email"
                                   << "Answer";
  QTest::newRow("a field of COUL 1") << "Edit2"
                                     << "COUL 1 field 2";
  QTest::newRow("the picture") << "pb_vana"
                               << "Tank picture";
  QTest::newRow("the progress bar") << "bp_state"
                                    << "Run progress";
  QTest::newRow("a button by its text") << "cb_Reset"
                                        << "ReSet";
  QTest::newRow("a result label by its text") << "l_IterCount"
                                              << "Poc.Iteraci =";
}

void TWindowAccessibleTest::controlName() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  QCOMPARE(AccessibleText(control.toLatin1().constData(), QAccessible::Name), name);
}

void TWindowAccessibleTest::pictureDescription_data() {
  QTest::addColumn<QStringList>("presses");
  QTest::addColumn<QString>("start");
  QTest::newRow("fresh window") << QStringList{} << "No set-up yet: press ReSet";
  QTest::newRow("after ReSet") << QStringList{"cb_Reset"}
                               << "Iterations: 0 \u00b7 no run since the set-up";
  QTest::newRow("after ReSet and a run of 300")
      << QStringList{"cb_Reset", "cb_Continue"}
      << "Iterations: 300 \u00b7 largest change of the last run: ";
  QTest::newRow("a fresh set-up after a run") << QStringList{"cb_Reset", "cb_Continue", "cb_Reset"}
                                              << "Iterations: 0 \u00b7 no run since the set-up";
}

void TWindowAccessibleTest::pictureDescription() {
  QFETCH(QStringList, presses);
  QFETCH(QString, start);
  for (const QString& button : presses) Click(button.toLatin1().constData());
  const QString description = AccessibleText("pb_vana", QAccessible::Description);
  QVERIFY2(description.startsWith(start), qPrintable(description));
}

// A screen reader reads a label's text as its name. Qt's label announces a new text (NameChanged)
// only while it has no accessibleName of its own, so the run's labels must keep none. (Qt sends
// the event only through a live platform bridge, which Xvfb without an AT-SPI bus lacks: the
// test reads the name and that condition.)
void TWindowAccessibleTest::resultLabelsSpeakTheirNewText() {
  Click("cb_Reset");
  Click("cb_Continue");
  for (const char* name : {"l_IterCount", "l_MaxDelta"}) {
    auto* label = Control<QLabel>(name);
    QVERIFY2(label->accessibleName().isEmpty(), name);
    QCOMPARE(AccessibleText(name, QAccessible::Name), label->text());
  }
  QCOMPARE(Control<QLabel>("l_IterCount")->text(), QStringLiteral("Poc.Iteraci = 300"));
}

QTEST_MAIN(TWindowAccessibleTest)
#include "window_accessible_test.moc"
