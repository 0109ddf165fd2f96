/*
 * Builds message texts in layers: FileErrorText quotes the path through QuotedName, which escapes
 * it through PrintableText.
 */
#include "solve_error.h"

#include <cstdio>
#include <cstring>

namespace solve {

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          // Room for the backslash, the x, two hex digits and the terminator; the byte is at most
          // 0x7F here.
          char escaped[5];
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string QuotedName(std::string_view path) {
  std::string quoted(1, '\'');
  quoted += PrintableText(path);
  quoted += '\'';
  return quoted;
}

std::string FileErrorText(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " " + QuotedName(path) + ": " + std::strerror(error);
}

}  // namespace solve
