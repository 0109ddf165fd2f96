// Letter case of the letters A..Z and a..z only, whatever the locale: the sheet's names and the
// program's title are read and written this way. Every other byte stays as it is.
// 'Q' → 'q' and 'q' → 'Q'; 'É', '1', '_' unchanged.
#pragma once

namespace tank {

constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace tank
