// TForm1, the main window "Quellor 2000", and Form1, its one instance.
//
// The window is the Designer form form1.ui plus the four button handlers. Each handler reads its
// controls, calls the tank core or the message, and writes the results back; the work itself is
// the core's. Handlers run to completion on the one thread (only the progress bar is painted in
// between). A tank fault ends the running handler where it happens and is shown in one place,
// the error box (fault_box.h), after the picture has been refreshed to what the core drew up to
// the fault; nothing before it is undone. After a fault in a run both "Iterating" and "ReSet" are
// enabled again once the box is closed, so the user can go on or correct the sheet.
//
// Beside the designed controls (form1_additions.cpp): Alt-held keys never type into the fields and
// Return presses a focused button (key_filter.h); the sheet marks the lines that set nothing
// (sheet_highlighter.h) and cuts a line beyond what the set-up reads of it (sheet_line_cut.h);
// the message memo offers "Copy answer" (mail_copy.h); the picture offers
// "Open large view…" (large_view.h), which opens beside the window where the screen has room
// (view_place.h) and follows every set-up and run; below the memo a note
// says while the answer's first line is the placeholder mailbox (mailbox_note.h). The picture's
// tooltip stays silent until the first set-up.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "ui_form1.h"
#include "view_marks.h"

class TLargeView;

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
  // The first line of the answers that "Make e-mail" composes from now on; the note beside the
  // memo shows while it is a placeholder (mailbox_note.h).
  void SetMailbox(const std::string& mailbox);

 private:
  using THandler = void (TForm1::*)();

  // Runs a handler; a tank fault it throws ends it and is shown in the error box, after which
  // `afterFault` (if any) runs. False when it faulted.
  bool RunHandler(THandler handler, THandler afterFault = nullptr);
  // Disables both run buttons, remembering where the keyboard focus was: disabling the focused
  // "Iterating" would otherwise move it into the sheet, and the next Space would edit the sheet.
  void DisableRunButtons();
  // Enables both again and gives the focus back.
  void EnableRunButtons();
  void ShowProgress(int position);
  void AddMailLine(const std::string& line);
  std::vector<std::string> SheetLines() const;
  QString CellTip(QPoint pixel) const;

  // The additions beside the designed controls (form1_additions.cpp).
  void AddKeyboardMends();
  void AddSheetMarks();
  void AddCopyAnswer();
  void AddLargeView();
  void AddMailboxNote();
  void OpenLargeView();
  void PlaceLargeView();
  // After each set-up and run, faulted or not: the large view follows.
  void FollowTank(const TTankStep& step);
  // The picture's accessible description: the large view's status line for the last step.
  void DescribePicture();

  Ui::TForm1 ui;
  QPointer<QWidget> focusBeforeRun_;
  TTankStep lastStep_;
  QPointer<TLargeView> largeView_;
  std::string mailbox_;
  QLabel* mailboxNote_ = nullptr;
};

// The main window, set by start-up for the program's whole run.
extern TForm1* Form1;
