// "Copy answer" for the message memo: the memo's lines on the clipboard as plain text, each ended
// by a newline, in one action.
//
// The memo's context menu keeps its own entries (Copy, Select All, …) and gets "Copy answer"
// beside them, with its shortcut Ctrl+Shift+C shown there; the shortcut works while the memo has
// the focus. The answer is handed over only through the clipboard: nothing is started with it.
// While the memo is empty the action is disabled (greyed in the menu, the shortcut does nothing),
// so that it never empties the clipboard; it is enabled again as soon as the memo has text.
// Memo "a\nb" → clipboard "a\nb\n"; an empty memo → "".
#pragma once

#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;

// The clipboard text of the memo's lines.
QString AnswerClipboardText(const QPlainTextEdit& memo);

// Adds the action to the memo and its context menu; returns it (owned by the memo).
QAction* AddCopyAnswer(QPlainTextEdit& memo);

// The memo's context menu as it is shown: the memo's standard menu, then "Copy answer".
// Owned by the caller.
QMenu* CreateMailMenu(QPlainTextEdit& memo, QAction* copyAnswer);
