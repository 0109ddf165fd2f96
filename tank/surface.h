// The drawing surface of the tank picture: 205 × 205 pixels of 32-bit colours, pixel (0, 0) at the
// top left, X to the right, Y downwards.
//
// A pixel read returns exactly the value last written (no dithering, no palette); a read outside
// the surface gives -1 and a write there is ignored. Polygon fills under the even-odd rule with
// the brush colour and outlines with the pen colour; the pixels it covers are those inside the
// polygon or on its outline (exactly so for edges that are axis-parallel or at 45°), clipped to
// the surface. Vertices may lie anywhere in the 32-bit range.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tank {

// Red in bits 0..7, green in 8..15, blue in 16..23; -1 is the colour of a pixel outside.
using TColor = std::int32_t;

constexpr TColor kBlack = 0;
constexpr TColor kWhite = 16777215;
constexpr TColor kInvalidColour = -1;

// r + 256 g + 65536 b, each component reduced to its low 8 bits first.
constexpr TColor Rgb(std::int32_t r, std::int32_t g, std::int32_t b) {
  return static_cast<TColor>((static_cast<std::uint32_t>(r) & 0xFFU) |
                             ((static_cast<std::uint32_t>(g) & 0xFFU) << 8U) |
                             ((static_cast<std::uint32_t>(b) & 0xFFU) << 16U));
}

// The framing panel's background (the system's button face), shown where nothing was drawn.
constexpr TColor kPanelBackground = Rgb(240, 240, 240);

// The same colour as 0xFFRRGGBB, the layout of a 32-bit RGB image.
constexpr std::uint32_t ToArgb32(TColor colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  return 0xFF000000U | ((c & 0xFFU) << 16U) | (c & 0xFF00U) | ((c >> 16U) & 0xFFU);
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

struct TPen {
  TColor Color = kBlack;
};

struct TBrush {
  TColor Color = kWhite;
};

class TSurface {
 public:
  static constexpr int kSize = 205;

  TSurface() { pixels_.fill(kPanelBackground); }

  void SetPixel(std::int32_t X, std::int32_t Y, TColor colour);
  TColor GetPixel(std::int32_t X, std::int32_t Y) const;

  // Fills the even-odd interior with Brush.Color, then draws each edge, the last vertex joined
  // back to the first, one pixel wide in Pen.Color.
  void Polygon(std::span<const TPoint> points);

  TPen Pen;
  TBrush Brush;

  // Row-major pixels, kSize × kSize, for showing or saving the picture.
  const std::array<TColor, kSize * kSize>& Pixels() const { return pixels_; }

 private:
  static bool Inside(std::int64_t X, std::int64_t Y) {
    return X >= 0 && X < kSize && Y >= 0 && Y < kSize;
  }
  void FillEvenOdd(std::span<const TPoint> points);
  void DrawLine(TPoint from, TPoint to);

  std::array<TColor, kSize * kSize> pixels_{};
};

}  // namespace tank
