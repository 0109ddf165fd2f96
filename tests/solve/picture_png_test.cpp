// The PNG of the picture decodes to exactly the surface's pixels.
#include "picture_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace solve {
namespace {

using tank::Rgb;
using tank::TColor;
using tank::TSurface;

// Draws eight pixels on a surface, has WritePicturePng encode it into a temporary file, and reads
// that file back with libpng's simplified API. The header is checked first, then each decoded
// pixel is compared with the surface itself, so the untouched background is covered too.
TEST(PicturePngTest, DecodesToTheSurfacePixelForPixel) {
  TSurface surface;  // the panel background where nothing was drawn
  struct TDrawn {
    int X;
    int Y;
    TColor colour;
  };
  // The corners differ in colour, so a mirrored or transposed picture fails, and Rgb(1, 2, 3)
  // shows swapped channels.
  const TDrawn drawn[] = {
      {0, 0, tank::kWhite},     {1, 0, tank::kBlack},       {204, 0, Rgb(1, 2, 3)},
      {0, 204, Rgb(255, 0, 0)}, {204, 204, Rgb(0, 0, 255)}, {100, 100, Rgb(25, 25, 204)},
      {43, 36, Rgb(50, 0, 0)},  {200, 200, Rgb(0, 255, 0)},
  };
  for (const auto& d : drawn) surface.SetPixel(d.X, d.Y, d.colour);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  WritePicturePng(file, surface);
  // Writing leaves the position at the end of the data, while the reader expects the PNG signature
  // first.
  std::rewind(file);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_stdio(&image, file), 0) << image.message;
  EXPECT_EQ(image.width, 205U);
  EXPECT_EQ(image.height, 205U);
  EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << "8-bit RGB, no alpha";
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
  std::fclose(file);

  for (int Y = 0; Y < TSurface::kSize; ++Y) {
    for (int X = 0; X < TSurface::kSize; ++X) {
      // Rows are packed without padding, three bytes a pixel: with a side of 205, pixel (43, 36)
      // starts at (36 * 205 + 43) * 3 = 22269.
      const std::size_t at = (static_cast<std::size_t>(Y) * TSurface::kSize + X) * 3;
      const TColor decoded = Rgb(rgb[at], rgb[at + 1], rgb[at + 2]);
      ASSERT_EQ(decoded, surface.GetPixel(X, Y)) << "pixel (" << X << ", " << Y << ")";
    }
  }
}

}  // namespace
}  // namespace solve
