// Small helpers shared by the fuzz targets: turning bytes into sheet lines and numbers, and
// comparing extended values exactly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "extended.h"

namespace fuzz {

// The bytes split at each '\n', every byte kept (NUL, CR and invalid UTF-8 included). A final
// '\n' ends the last line without starting an empty one, as a text file's does.
inline std::vector<std::string> SplitLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[k]);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Equal as values, with the sign of a zero and NaN against NaN counted as equal.
inline bool SameExtended(Extended a, Extended b) {
  if (IsNan(a) || IsNan(b)) return IsNan(a) && IsNan(b);
  return a == b && SignBit(a) == SignBit(b);
}

// Reads the fuzzer's bytes front to back; past the end every read gives zeros.
class TByteReader {
 public:
  TByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // The next sizeof(T) bytes as a T, zeros where they run out.
  template <class T>
  T Raw() {
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t n = pos_ < size_ ? std::min(sizeof(T), size_ - pos_) : 0;
    if (n != 0) std::memcpy(bytes, data_ + pos_, n);
    pos_ += n;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  bool AtEnd() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number generators", 2014):
// a whole field from a few seed bytes.
// A number in [0, n) from the high half of a random number: a multiplication, where `% n` would
// be a 64-bit division per grid cell.
inline std::uint32_t ScaledBelow(std::uint64_t random, std::uint32_t n) {
  return static_cast<std::uint32_t>(((random >> 32U) * n) >> 32U);
}

class TSplitMix {
 public:
  explicit TSplitMix(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
  }

 private:
  std::uint64_t state_;
};

}  // namespace fuzz
