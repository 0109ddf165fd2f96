/*
 * Trims overlong lines right after each change to the memo's document. The contentsChange signal
 * leads to CutLongLines, which scans the touched blocks, gathers the spans beyond the limit,
 * removes them and shows a tooltip worded by NoteText. The removal changes the document and so
 * raises the same signal again; cutting_ makes that nested call return at once.
 */
#include "sheet_line_cut.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

#include "line_length.h"

namespace {

constexpr qsizetype kKeptCharacters = static_cast<qsizetype>(tank::kSheetLineBytes);
constexpr int kNoteMilliseconds = 10000;

bool BreaksLine(QChar c) {
  // The characters that the memo's plain text turns into line breaks inside a block.
  return c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

int LinesIn(const QTextBlock& block) {
  const QString text = block.text();
  return 1 + static_cast<int>(std::count_if(text.begin(), text.end(), BreaksLine));
}

// The sheet's line number (from 1) of line `line` (from 0) of `block`.
int SheetLineNumber(const QTextBlock& block, int line) {
  int number = line + 1;
  for (QTextBlock b = block.document()->firstBlock(); b != block; b = b.next()) {
    number += LinesIn(b);
  }
  return number;
}

}  // namespace

TSheetLineCut::TSheetLineCut(QPlainTextEdit* sheet) : QObject(sheet), sheet_(sheet) {
  connect(sheet->document(), &QTextDocument::contentsChange, this,
          [this](int from, int /*removed*/, int added) { CutLongLines(from, added); });
}

qsizetype TSheetLineCut::KeptLength(const QString& text, qsizetype start, qsizetype length) {
  if (length <= kKeptCharacters) return length;
  // The line is longer than the limit here, so both characters looked at lie inside it.
  const bool splitsPair = text.at(start + kKeptCharacters - 1).isHighSurrogate() &&
                          text.at(start + kKeptCharacters).isLowSurrogate();
  return splitsPair ? kKeptCharacters + 1 : kKeptCharacters;
}

QString TSheetLineCut::NoteText(int cut, int firstLine) {
  const QString limit = QString::number(kKeptCharacters);
  if (cut == 1) {
    return QStringLiteral("Line %1 is cut after %2 characters: the set-up reads no more of a line.")
        .arg(firstLine)
        .arg(limit);
  }
  return QStringLiteral(
             "%1 lines, the first line %2, are cut after %3 characters: the set-up reads no more "
             "of a line.")
      .arg(cut)
      .arg(firstLine)
      .arg(limit);
}

void TSheetLineCut::CutLongLines(int from, int added) {
  if (cutting_) return;
  QTextDocument* document = sheet_->document();
  // The spans to remove, in document positions, first to last.
  std::vector<std::pair<int, int>> cuts;
  int firstLine = 0;
  // The block that starts exactly at from + added is scanned too: a break inserted into a long
  // line leaves the rest of that line there.
  for (QTextBlock block = document->findBlock(from);
       block.isValid() && block.position() <= from + added; block = block.next()) {
    if (block.length() - 1 <= kKeptCharacters) continue;  // no line of it can be too long
    const QString text = block.text();
    qsizetype start = 0;
    int line = 0;
    // k runs one past the last character, so that the end of the text closes the last line as a
    // break does.
    for (qsizetype k = 0; k <= text.size(); ++k) {
      if (k < text.size() && !BreaksLine(text.at(k))) continue;
      const qsizetype kept = KeptLength(text, start, k - start);
      if (kept < k - start) {
        if (cuts.empty()) firstLine = SheetLineNumber(block, line);
        // The span ends before the break character, which stays, so the next line is not joined to
        // this one.
        cuts.emplace_back(block.position() + static_cast<int>(start + kept),
                          block.position() + static_cast<int>(k));
      }
      start = k + 1;
      ++line;
    }
  }
  if (cuts.empty()) return;
  cutting_ = true;
  QTextCursor cursor(document);
  cursor.joinPreviousEditBlock();  // undone with the edit that made the lines
  // Last to first, as each removal shifts what follows it: with spans 10 to 15 and 30 to 40,
  // removing the first one first would move the second to 25 to 35.
  for (auto span = cuts.rbegin(); span != cuts.rend(); ++span) {
    cursor.setPosition(span->first);
    cursor.setPosition(span->second, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  cursor.endEditBlock();
  cutting_ = false;
  const QPoint below = sheet_->mapToGlobal(QPoint(0, sheet_->height()));
  QToolTip::showText(below, NoteText(static_cast<int>(cuts.size()), firstLine), sheet_, QRect(),
                     kNoteMilliseconds);
}
