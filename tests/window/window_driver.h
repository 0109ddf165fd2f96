// Drives the main window in Qt Test as a user does: finds its controls by object name, clicks
// buttons and tabs, and closes error boxes by their OK button, keeping what each showed. Shared
// by the window tests and the hostile-input tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "form1.h"
#include "large_view.h"
#include "sheet.h"
#include "start_up.h"
#include "tank_global.h"

namespace window_test {

// The lines of a memo, none for an empty one.
inline QStringList MemoLines(const QPlainTextEdit* memo) {
  const QString text = memo->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

inline QStringList DefaultSheetLines() {
  QStringList lines;
  for (const std::string& line : tank::DefaultSheet()) lines << QString::fromStdString(line);
  return lines;
}

// Lines a pasted sheet may carry that set nothing or that a later line overrides: a far side, a
// zero conductivity, a probe far outside, a negative potential, an empty line, a note, an index
// out of range, blanks inside a key.
inline QStringList PastedNoiseLines() {
  return {QStringLiteral("A = 1.00E+0003[m]"),
          QStringLiteral("sigma1 = 0"),
          QStringLiteral("x10 = 9.9E+0009[m]"),
          QStringLiteral("Fi3 = -7.5E+0000[V]"),
          QString(),
          QStringLiteral("poznamka: opsano z ulohy"),
          QStringLiteral("sigma7 = 1"),
          QStringLiteral("  x  4 = 3 . 0 [m]")};
}

// What an error box showed, and the run buttons' states while it was up.
struct TBoxSeen {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool resetEnabled = false;
  bool iterateEnabled = false;
};

// Closes each error box that opens while it lives, by its OK button, as a user would, and
// records what the box showed.
class TBoxCloser : public QObject {
 public:
  explicit TBoxCloser(QWidget* form) : form_(form) {
    connect(&timer_, &QTimer::timeout, this, &TBoxCloser::CloseOpenBox);
    timer_.start(0);
  }
  const QList<TBoxSeen>& Seen() const { return seen_; }
  QStringList Texts() const {
    QStringList texts;
    for (const TBoxSeen& box : seen_) texts << box.text;
    return texts;
  }

 private:
  void CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    TBoxSeen seen;
    seen.text = box->text();
    seen.caption = box->windowTitle();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.resetEnabled = form_->findChild<QPushButton*>(QStringLiteral("cb_Reset"))->isEnabled();
    seen.iterateEnabled =
        form_->findChild<QPushButton*>(QStringLiteral("cb_Continue"))->isEnabled();
    seen_ << seen;
    box->button(QMessageBox::Ok)->click();
  }

  QWidget* form_;
  QTimer timer_;
  QList<TBoxSeen> seen_;
};

// The window under test and the user's ways of reaching its controls.
class TFormDriver {
 protected:
  // A fresh tank and a fresh window, placed and active as at start-up; false when it never
  // became active.
  bool OpenFreshWindow() {
    ResetTankAndSurface();
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    PlaceMainWindow(*form_);
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
  }
  void CloseWindow() {
    Form1 = nullptr;
    form_.reset();
  }

  template <class T>
  T* Control(const char* name) const {
    T* control = form_->findChild<T*>(QLatin1String(name));
    if (control == nullptr) qFatal("no control %s", name);
    return control;
  }
  // "Open large view…" of the picture's menu, as a user picks it: the view it opened, or null.
  TLargeView* TriggerLargeView() const {
    auto* open = Control<QWidget>("pb_vana")->findChild<QAction*>(QStringLiteral("openLargeView"));
    if (open == nullptr) return nullptr;
    open->trigger();
    return form_->findChild<TLargeView*>();
  }
  // The same, once the view is shown; the test stops where none opens.
  TLargeView* OpenLargeView() const {
    TLargeView* view = TriggerLargeView();
    if (view == nullptr || !QTest::qWaitForWindowExposed(view)) qFatal("no large view");
    return view;
  }
  void Click(const char* button) const {
    QTest::mouseClick(Control<QAbstractButton>(button), Qt::LeftButton);
  }
  // Brings a page to the front by clicking its tab.
  void ShowPage(int index) const {
    QTabBar* bar = Control<QTabWidget>("tab")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }

  std::unique_ptr<TForm1> form_;
};

}  // namespace window_test
