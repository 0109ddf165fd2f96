// The sheet memo keeps each line within the length that the set-up reads, so that a pasted line
// of a million characters does not hold the window.
//
// Qt lays a paragraph out as a whole, and a line of 1 000 000 characters holds the window for
// most of a minute; one of 65 536 takes a fraction of a second. Every edit that leaves a line of
// m_VanaSource longer than tank::kSheetLineBytes characters (line_length.h) cuts it there, as part
// of the same edit (one undo step with it), before Qt lays it out or the marks read it, and a note
// beside the memo says so. The lines are those that the set-up reads (the highlighter's: a line
// separator inside a paragraph ends a line). A character is at least one byte of UTF-8, so the
// kept characters hold all that the set-up reads of the line: "ReSet" reads the same as from the
// whole line, as the headless solver and the page do.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

class TSheetLineCut : public QObject {
  Q_OBJECT

 public:
  // Attaches to the sheet's document; connect it before the marks, so that they read cut lines.
  explicit TSheetLineCut(QPlainTextEdit* sheet);

  // How many characters (UTF-16 units) of a line of `length` are kept: kSheetLineBytes, or one
  // more where that would split a surrogate pair; the whole line when it is no longer.
  static qsizetype KeptLength(const QString& text, qsizetype start, qsizetype length);

  // The note for `cut` lines cut, the first of them line `firstLine` of the sheet (from 1).
  static QString NoteText(int cut, int firstLine);

 private:
  // The lines beyond the limit in the blocks of characters [from, from + added).
  void CutLongLines(int from, int added);

  QPlainTextEdit* sheet_;
  bool cutting_ = false;
};
