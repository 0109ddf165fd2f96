#include "sheet_highlighter.h"

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

#include "sheet_line.h"
#include "sheet_marks.h"
#include "sheet_tip.h"

namespace {

// The items a block's lines set (SheetTargetCode, -1 for none), one per line; kept only for a
// block of several lines. A block of one line keeps its item as the block state.
class TBlockTargets : public QTextBlockUserData {
 public:
  std::vector<int> targets;
};

constexpr int kSeveralLines = -2;  // block state of a block holding several lines

bool BreaksLine(QChar c) {
  // The characters that the memo's plain text turns into line breaks inside a block.
  return c == QChar::LineSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// The start of each line of a block, in characters, and one past the end.
std::vector<int> LineStarts(const QString& text) {
  std::vector<int> starts{0};
  for (int k = 0; k < text.size(); ++k) {
    if (BreaksLine(text.at(k))) starts.push_back(k + 1);
  }
  starts.push_back(static_cast<int>(text.size()) + 1);
  return starts;
}

std::vector<int> TargetsOf(const QTextBlock& block) {
  if (block.userState() != kSeveralLines) return {block.userState()};
  const auto* data = static_cast<const TBlockTargets*>(block.userData());
  return data != nullptr ? data->targets : std::vector<int>{};
}

}  // namespace

TSheetHighlighter::TSheetHighlighter(QPlainTextEdit* sheet)
    : QSyntaxHighlighter(sheet->document()), sheet_(sheet) {
  QColor dimmed = sheet->palette().color(QPalette::Text);
  dimmed.setAlphaF(0.4F);
  dim_.setForeground(dimmed);
  partial_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  partial_.setUnderlineColor(QColor(0xc0, 0x00, 0x00));
  sheet->viewport()->installEventFilter(this);
}

std::vector<std::string> TSheetHighlighter::SheetLinesOf(const QString& blockText) {
  QString text = blockText;
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  const std::vector<int> starts = LineStarts(text);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    lines.push_back(text.mid(starts[k], starts[k + 1] - 1 - starts[k]).toStdString());
  }
  return lines;
}

void TSheetHighlighter::MarkLine(const tank::TSheetEffect& effect, const std::string& line,
                                 int start, int length) {
  if (!effect.Sets()) {
    if (effect.idle != tank::TSheetIdle::Blank) setFormat(start, length, dim_);
    return;
  }
  if (!SheetLinePartialTip(effect, line).empty()) setFormat(start, length, partial_);
}

void TSheetHighlighter::highlightBlock(const QString& text) {
  // Nearly every block is one line with nothing to translate: read it as it stands.
  if (std::none_of(text.begin(), text.end(),
                   [](QChar c) { return BreaksLine(c) || c == QChar::Nbsp; })) {
    const std::string line = text.toStdString();
    const tank::TSheetEffect effect = tank::DescribeSheetLine(line);
    MarkLine(effect, line, 0, static_cast<int>(text.size()));
    setCurrentBlockState(tank::SheetTargetCode(effect));
    setCurrentBlockUserData(nullptr);
    return;
  }
  const std::vector<std::string> lines = SheetLinesOf(text);
  const std::vector<int> starts = LineStarts(text);
  std::vector<int> targets;
  targets.reserve(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const tank::TSheetEffect effect = tank::DescribeSheetLine(lines[k]);
    targets.push_back(tank::SheetTargetCode(effect));
    MarkLine(effect, lines[k], starts[k], starts[k + 1] - 1 - starts[k]);
  }
  if (targets.size() == 1) {
    setCurrentBlockState(targets.front());
    setCurrentBlockUserData(nullptr);
  } else {
    auto* data = new TBlockTargets;
    data->targets = std::move(targets);
    setCurrentBlockState(kSeveralLines);
    setCurrentBlockUserData(data);  // owned by the block
  }
}

int TSheetHighlighter::OverridingLine(const QTextBlock& block, int line, int target) const {
  if (target < 0) return 0;
  std::size_t from = static_cast<std::size_t>(line) + 1;
  for (QTextBlock b = block; b.isValid(); b = b.next(), from = 0) {
    const std::vector<int> targets = TargetsOf(b);
    for (std::size_t k = from; k < targets.size(); ++k) {
      if (targets[k] != target) continue;
      // Its number counts every line before it, several to a block where a block has several.
      int number = static_cast<int>(k) + 1;
      for (QTextBlock e = document()->firstBlock(); e != b; e = e.next()) {
        number += e.userState() == kSeveralLines ? static_cast<int>(TargetsOf(e).size()) : 1;
      }
      return number;
    }
  }
  return 0;
}

QString TSheetHighlighter::TipAt(const QTextBlock& block, int positionInBlock) const {
  const std::vector<std::string> lines = SheetLinesOf(block.text());
  const std::vector<int> starts = LineStarts(block.text());
  int line = 0;
  while (line + 1 < static_cast<int>(lines.size()) && positionInBlock >= starts[line + 1]) ++line;
  const tank::TSheetEffect effect = tank::DescribeSheetLine(lines[line]);
  const int overriddenBy = OverridingLine(block, line, tank::SheetTargetCode(effect));
  return QString::fromStdString(
      SheetTooltip(SheetLineTip(effect, overriddenBy), SheetLinePartialTip(effect, lines[line])));
}

bool TSheetHighlighter::eventFilter(QObject* watched, QEvent* event) {
  // The type first: while the sheet is being destroyed its viewport still gets events.
  if (event->type() != QEvent::ToolTip || watched != sheet_->viewport()) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  const QTextCursor cursor = sheet_->cursorForPosition(help->pos());
  const QTextBlock block = cursor.block();
  // The screen line under the mouse, across the memo; none below the last line.
  const QRect cursorLine = sheet_->cursorRect(cursor);
  const QRect place(0, cursorLine.top(), sheet_->viewport()->width(), cursorLine.height());
  QString tip = place.contains(help->pos()) ? TipAt(block, cursor.positionInBlock()) : QString();
  // The sheet's own text in the words stays text: a tooltip that looks like markup is shown as
  // rich text by Qt, so such a one goes as markup with its text escaped.
  if (tip.contains(QLatin1Char('<')) || tip.contains(QLatin1Char('&'))) {
    tip = Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal);
  }
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), tip, sheet_->viewport(), place);
  }
  return true;
}
