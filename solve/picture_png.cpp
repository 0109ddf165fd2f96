/*
 * Packs the surface's pixels into one RGB buffer, hands it to libpng's simplified write API and
 * turns a failure into a TSolveError.
 */
#include "picture_png.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "solve_error.h"

namespace solve {

void WritePicturePng(std::FILE* file, const tank::TSurface& surface) {
  constexpr int kSize = tank::TSurface::kSize;
  std::vector<png_byte> rgb;
  rgb.reserve(static_cast<std::size_t>(kSize) * kSize * 3);
  for (const tank::TColor colour : surface.Pixels()) {
    const auto c = static_cast<std::uint32_t>(colour);
    // The lowest byte goes first: 0x00102030 gives the bytes 0x30, 0x20, 0x10, and bits 24 and up
    // are dropped.
    rgb.push_back(static_cast<png_byte>(c & 0xFFU));
    rgb.push_back(static_cast<png_byte>((c >> 8U) & 0xFFU));
    rgb.push_back(static_cast<png_byte>((c >> 16U) & 0xFFU));
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSize;
  image.height = kSize;
  image.format = PNG_FORMAT_RGB;
  // The simplified API reports errors through image.message instead of longjmp.
  const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  const std::string reason = image.message;
  png_image_free(&image);
  // Thrown only after png_image_free, so both outcomes pass through the release.
  if (!written) throw TSolveError("cannot encode the picture: " + reason);
}

}  // namespace solve
