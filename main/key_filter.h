// Two keyboard mends for the window's fields and buttons, installed as event filters.
//
// Alt (or Meta/Super) held: a key press never inserts its text into a filtered field, so that an
// Alt+letter with no action behind it ("Alt+R") cannot turn "A = 4.60…" into "A = r4.60…". The
// key press is swallowed only when it would type; cursor keys, shortcuts and mnemonics still work.
// AltGr still types: on X11 it is no Alt at all (the third level of the layout), and on Windows it
// arrives as Ctrl+Alt, which is let through.
//
// Return and Enter on a focused push button press it, as Space does; a disabled button takes no
// focus and so is never pressed.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;
class QPushButton;

// True when a key press with these modifiers and text must not type into a field.
bool IsAltTyping(const QKeyEvent& event);

// Filters every key press that IsAltTyping says must not type, for the fields it is installed on.
class TAltKeyFilter : public QObject {
 public:
  explicit TAltKeyFilter(QObject* parent) : QObject(parent) {}
  void Guard(QWidget* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Presses the buttons it is installed on when Return or Enter is pressed while they have focus.
class TReturnPressesButton : public QObject {
 public:
  explicit TReturnPressesButton(QObject* parent) : QObject(parent) {}
  void Guard(QPushButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
