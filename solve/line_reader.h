// Text lines of any length from a stream, read with bounded memory.
//
// A line is the bytes before a "\n" (or before the end of the stream, when it does not end in
// one); one trailing "\r" is dropped; then only its first maxLineBytes bytes are kept and the
// rest of it is skipped. Every byte value is carried as it is (NUL and invalid UTF-8 included).
// Memory: one read buffer and one line of at most maxLineBytes + 1 bytes, whatever the input.
// The stream is read until a read first comes up short (its end, or an error) and never after it,
// so that a terminal's input is ended with one Control-D.
// "a\r\nb" → "a", "b"; "a\n\n" → "a", ""; "" → no line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace solve {

class TLineReader {
 public:
  // The limit of the password file's line. A sheet's lines are read to the sheet reader's own
  // limit, tank::kSheetLineBytes (line_length.h), beyond which it reads nothing.
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  explicit TLineReader(std::FILE* file, std::size_t maxLineBytes = kMaxLineBytes)
      : file_(file), maxLineBytes_(maxLineBytes) {}

  // The next line into `line`; false at the end of the stream or on a read error (see Error()).
  bool Next(std::string& line);

  // True when the last line that Next gave was longer than maxLineBytes and was cut.
  bool LastLineCut() const { return lastLineCut_; }

  // The errno of a read error, 0 when there was none.
  int Error() const { return error_; }

 private:
  bool Refill();

  std::FILE* file_;
  std::size_t maxLineBytes_;
  std::array<char, 64 * 1024> buffer_{};
  std::size_t begin_ = 0;  // the unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool lastLineCut_ = false;
  int error_ = 0;
};

}  // namespace solve
