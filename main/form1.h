// TForm1, the main window "Quellor 2000", and Form1, its one instance.
//
// The window is the Designer form form1.ui plus the four button handlers. Each handler reads its
// controls, calls the tank core or the message, and writes the results back; the work itself is
// the core's. Handlers run to completion on the one thread (only the progress bar is painted in
// between). A tank fault ends the running handler where it happens and is shown in one place,
// the error box (fault_box.h), after the picture has been refreshed to what the core drew up to
// the fault; nothing before it is undone. After a fault in a run both "Iterating" and "ReSet" are
// enabled again once the box is closed, so the user can go on or correct the sheet.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "ui_form1.h"

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // "ReSet": the set-up from the sheet, then "Iterating" is enabled.
  void cb_ResetClick();
  // "Iterating": one relaxation run of the count in e_IterCount.
  void cb_ContinueClick();
  // "Make e-mail": the message for the page in front, then the "e-mail" page in front.
  void cd_EvaluteClick();
  // "End": closes the window, which ends the program.
  void cb_endClick();

 private:
  using THandler = void (TForm1::*)();

  // Runs a handler; a tank fault it throws ends it and is shown in the error box, after which
  // `afterFault` (if any) runs.
  void RunHandler(THandler handler, THandler afterFault = nullptr);
  // Disables both run buttons, remembering where the keyboard focus was: disabling the focused
  // "Iterating" would otherwise move it into the sheet, and the next Space would edit the sheet.
  void DisableRunButtons();
  // Enables both again and gives the focus back.
  void EnableRunButtons();
  void ShowProgress(int position);
  void AddMailLine(const std::string& line);
  std::vector<std::string> SheetLines() const;
  QString CellTip(QPoint pixel) const;

  Ui::TForm1 ui;
  QPointer<QWidget> focusBeforeRun_;
};

// The main window, set by start-up for the program's whole run.
extern TForm1* Form1;
