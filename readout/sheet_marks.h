// The marks of a whole sheet, as the window's memo shows them line by line: each line that sets
// nothing is dimmed, each line that is not blank carries the words of its tooltip (sheet_tip.h),
// and a line whose number is read only in part carries a mark of its own with those words.
//
// Built on DescribeSheetLine, SheetLineTip and SheetLinePartialTip, the per-line functions that
// the window's highlighter calls, so that the page's marks and the window's tooltips say the same
// for the same lines. The tooltip over a line is its marks' titles in order, one per text line.
// {"A = 1", "siqma1 = 2", "A = 4,6"} → {1, Sets, "A = 1 m: tank side; overridden by line 3"},
// {2, Idle, "sets nothing: no key 'siqma'"}, {3, Sets, "A = 4 m: tank side"},
// {3, Partial, "read as 4 m; ',6' after the number is not read"}.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TSheetMarkKind {
  Sets,     // the line sets its item
  Idle,     // the line sets nothing: dimmed
  Partial,  // the line's number is read only in part
};

struct TSheetMark {
  int line = 0;  // from 1
  TSheetMarkKind kind = TSheetMarkKind::Sets;
  std::string title;
  bool operator==(const TSheetMark&) const = default;
};

// The marks of the lines, in line order, a line's partial mark after its other one; none for a
// blank line.
std::vector<TSheetMark> SheetMarks(std::span<const std::string> lines);

// The tooltip over a line from its marks' titles: "A = 4 m: tank side\nread as 4 m; …".
std::string SheetTooltip(std::string_view tip, std::string_view partialTip);

// "sets", "idle", "partial".
std::string_view SheetMarkKindName(TSheetMarkKind kind);

// The marks as JSON, an array of {"line": 1, "kind": "idle", "title": "…"}; the titles' text
// escaped as JSON strings, so that a sheet's text can never become anything but a string.
std::string SheetMarksJson(std::span<const TSheetMark> marks);
