/*
 * Turns a sheet's lines into marks in two passes. All lines are described first, because whether a
 * line is overridden depends on the lines after it; then each line that is not blank yields its
 * mark and, where there are words for it, a Partial one. The finished marks can then be written as
 * JSON, or their titles joined into a tooltip.
 */
#include "sheet_marks.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "sheet_line.h"
#include "sheet_tip.h"

namespace {

// The line (from 1) after each line that sets the same item again, 0 for none.
std::vector<int> OverridingLines(std::span<const tank::TSheetEffect> effects) {
  std::vector<int> overriddenBy(effects.size(), 0);
  std::unordered_map<int, int> laterLine;  // item code → the latest line seen, from the end
  for (std::size_t k = effects.size(); k-- > 0;) {
    const int target = tank::SheetTargetCode(effects[k]);
    // A line with a negative target code neither overrides another line nor is overridden.
    if (target < 0) continue;
    const auto found = laterLine.find(target);
    if (found != laterLine.end()) overriddenBy[k] = found->second;
    laterLine[target] = static_cast<int>(k) + 1;
  }
  return overriddenBy;
}

void AppendJsonString(std::string& json, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  json += '"';
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass the
    // control-character test below; as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      json += "\\u00";
      json += kHex[byte >> 4U];
      json += kHex[byte & 0xFU];
    } else {
      json += c;
    }
  }
  json += '"';
}

}  // namespace

std::vector<TSheetMark> SheetMarks(std::span<const std::string> lines) {
  std::vector<tank::TSheetEffect> effects;
  effects.reserve(lines.size());
  std::transform(lines.begin(), lines.end(), std::back_inserter(effects),
                 [](const std::string& line) { return tank::DescribeSheetLine(line); });
  const std::vector<int> overriddenBy = OverridingLines(effects);
  std::vector<TSheetMark> marks;
  for (std::size_t k = 0; k < effects.size(); ++k) {
    const tank::TSheetEffect& effect = effects[k];
    // Blank lines get no mark but still count, so the numbers remain those of the sheet.
    if (effect.idle == tank::TSheetIdle::Blank) continue;
    const int number = static_cast<int>(k) + 1;
    const TSheetMarkKind kind = effect.Sets() ? TSheetMarkKind::Sets : TSheetMarkKind::Idle;
    marks.push_back({number, kind, SheetLineTip(effect, overriddenBy[k])});
    std::string partial = SheetLinePartialTip(effect, lines[k]);
    if (!partial.empty()) marks.push_back({number, TSheetMarkKind::Partial, std::move(partial)});
  }
  return marks;
}

std::string SheetTooltip(std::string_view tip, std::string_view partialTip) {
  std::string text(tip);
  if (!partialTip.empty()) {
    text += '\n';
    text += partialTip;
  }
  return text;
}

std::string_view SheetMarkKindName(TSheetMarkKind kind) {
  switch (kind) {
    case TSheetMarkKind::Sets:
      return "sets";
    case TSheetMarkKind::Idle:
      return "idle";
    case TSheetMarkKind::Partial:
      return "partial";
  }
  return {};
}

std::string SheetMarksJson(std::span<const TSheetMark> marks) {
  std::string json = "[";
  for (const TSheetMark& mark : marks) {
    // Only the opening bracket is there before the first mark, so a longer text means that a comma
    // is due.
    if (json.size() > 1) json += ',';
    json += "{\"line\":";
    json += std::to_string(mark.line);
    json += ",\"kind\":\"";
    json += SheetMarkKindName(mark.kind);
    json += "\",\"title\":";
    AppendJsonString(json, mark.title);
    json += '}';
  }
  json += ']';
  return json;
}
