// Messages on standard error: names with control characters are shown escaped, and the progress
// bar writes no escape sequence where the terminal may not know it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "progress_bar.h"
#include "solve_error.h"

namespace solve {
namespace {

struct TPrintable {
  std::string text;
  std::string shown;
  const char* shows;
};

// The NUL row builds its text from a pointer and a length of 3, since a string made from the
// literal alone would end at the NUL.
const TPrintable kPrintable[] = {
    {"in.txt", "in.txt", "a plain name stays"},
    {"a b/ü.txt", "a b/ü.txt", "blanks and UTF-8 stay"},
    {"a\nb", "a\\nb", "a line break cannot forge a line of its own"},
    {"a\rb\tc", "a\\rb\\tc", "CR and tab"},
    {"\x1b[2J", "\\x1b[2J", "an escape sequence cannot move the cursor"},
    {std::string("a\0b", 3), "a\\x00b", "NUL"},
    {"\x7f", "\\x7f", "DEL"},
    {"C:\\n", "C:\\\\n", "a backslash is doubled, so that an escape is unambiguous"},
};

TEST(MessageTextTest, PrintableTextEscapesControlCharacters) {
  for (const TPrintable& row : kPrintable)
    EXPECT_EQ(PrintableText(row.text), row.shown) << row.shows;
}

TEST(MessageTextTest, FileErrorTextQuotesTheEscapedName) {
  // Error number 2 is ENOENT, whose system text follows the colon.
  EXPECT_EQ(FileErrorText("read the sheet", "x\ny", 2),
            "cannot read the sheet 'x\\ny': No such file or directory");
}

// What the bar writes for two runs, shown at the end of each, then erased.
std::string Drawn(TProgressBar::TStyle style) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  {
    // The inner block destroys the bar while the stream it writes to is still open.
    TProgressBar bar(stream, 2, style);
    bar.Show(1, 10);
    bar.Show(2, 10);
    bar.Erase();
  }
  std::fclose(stream);
  // open_memstream sets buffer and size when the stream is flushed or closed, so they are read
  // after fclose; the buffer is then the caller's to free.
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(MessageTextTest, ProgressBarStyles) {
  EXPECT_EQ(Drawn(TProgressBar::TStyle::Off), "");
  const std::string plain = Drawn(TProgressBar::TStyle::Plain);
  EXPECT_NE(plain.find("run 2/2"), std::string::npos) << plain;
  EXPECT_EQ(plain.find('\x1b'), std::string::npos) << "no escape on a dumb terminal";
  // The text ends in a CR, so the search starts one character before it, at size - 2, and finds
  // the CR that begins the erasing: CR, 45 blanks, CR.
  EXPECT_EQ(plain.substr(plain.rfind('\r', plain.size() - 2)), "\r" + std::string(45, ' ') + "\r")
      << "erased with blanks over the whole bar";
  const std::string escapes = Drawn(TProgressBar::TStyle::Escapes);
  // These four characters return to column 0 and clear the line from there to its end.
  EXPECT_EQ(escapes.substr(escapes.size() - 4), "\r\x1b[K");
}

struct TTerm {
  const char* term;
  bool escapes;
};

TEST(MessageTextTest, TerminalKnowsEscapesUnlessDumbOrUnset) {
  const TTerm rows[] = {
      {nullptr, false}, {"", false}, {"dumb", false}, {"xterm-256color", true}, {"linux", true}};
  for (const TTerm& row : rows) {
    // A null pointer stands for an unset variable and cannot be streamed as text, hence the
    // substitute in the message.
    EXPECT_EQ(TerminalKnowsEscapes(row.term), row.escapes) << (row.term ? row.term : "(unset)");
  }
}

}  // namespace
}  // namespace solve
