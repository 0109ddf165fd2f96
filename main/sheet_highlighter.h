// The sheet's marks: m_VanaSource dims each line that will set nothing, underlines with a wave
// each line whose number is read only in part, and its tooltip says what the line under the mouse
// sets and what of its number is left unread (sheet_tip.h; the page's marks say the same,
// sheet_marks.h).
//
// Each line is read by the core's own DescribeSheetLine (sheet_line.h), block by block as Qt's
// syntax highlighter works, so that typing re-reads only the lines it touched and a pasted sheet
// of 100 000 lines is read once. The lines are those that the set-up reads: the memo's text split
// at its line breaks, a line separator (U+2028) inside a paragraph included, with no-break spaces
// read as blanks. Each block keeps the item each of its lines sets, so that the tooltip finds a
// later line that overrides it without reading the sheet again. The marks are formats of the
// memo's display only: its text and everything that reads it stay as they are.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <string>
#include <vector>

#include "sheet_line.h"

class QPlainTextEdit;

class TSheetHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  // Attaches to the sheet's document and shows the tooltips over it.
  explicit TSheetHighlighter(QPlainTextEdit* sheet);

  // The lines of one block as the set-up reads them, UTF-8.
  static std::vector<std::string> SheetLinesOf(const QString& blockText);

  // The tooltip for the sheet line that holds character `positionInBlock` of `block` (from 0),
  // with the override by a later line; empty for a blank line.
  QString TipAt(const QTextBlock& block, int positionInBlock) const;

  // How a dimmed line looks.
  QTextCharFormat DimFormat() const { return dim_; }
  // How a line whose number is read only in part looks.
  QTextCharFormat PartialFormat() const { return partial_; }

 protected:
  void highlightBlock(const QString& text) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The number (from 1) of the first line after line `line` of `block` that sets item `target`,
  // 0 for none.
  int OverridingLine(const QTextBlock& block, int line, int target) const;
  // Marks one line of the block being highlighted, from `start` for `length` characters.
  void MarkLine(const tank::TSheetEffect& effect, const std::string& line, int start, int length);

  QPlainTextEdit* sheet_;
  QTextCharFormat dim_;
  QTextCharFormat partial_;
};
