/*
 * Judges a picture's name by the text after its last slash alone. LastPart drops the folders,
 * NameSuffix finds the suffix in what is left, and PngFileName keeps, completes or refuses the
 * whole name.
 */
#include "picture_name.h"

#include <algorithm>

namespace policy {
namespace {

std::string_view LastPart(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool IsPng(std::string_view suffix) {
  constexpr std::string_view kPng = "png";
  // Given both ends of both ranges, std::equal compares the lengths too, so "pn" and "pngx" do not
  // match.
  return std::equal(suffix.begin(), suffix.end(), kPng.begin(), kPng.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace

std::string_view NameSuffix(std::string_view name) {
  const std::string_view last = LastPart(name);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

std::optional<std::string> PngFileName(std::string_view chosen) {
  const std::string_view last = LastPart(chosen);
  if (last.empty() || last == "." || last == "..") return std::string(chosen);
  const std::string_view suffix = NameSuffix(chosen);
  if (IsPng(suffix)) return std::string(chosen);
  // Past this line the suffix is empty: the name has no full stop, or ends in one, which back()
  // tells apart.
  if (!suffix.empty()) return std::nullopt;
  return std::string(chosen) + (last.back() == '.' ? "png" : ".png");
}

}  // namespace policy
