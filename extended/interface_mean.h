// The interface rule's weighted mean of a cell's two neighbours across the boundary of the two
// conductivities, rounded to a cell value:
//
//   RoundToInt64((T(below) × sigma2 + T(above) × sigma1) / sigmaSum)
//
// in these operations and this order, for either form of Extended. InterfaceMeanPlain is the
// expression as written; TInterfaceMean gives the same integer and the same flags, and for Soft
// it is the fast path of the interface row: where no step can raise a flag (conductivities
// normal, their exponents apart by little enough; see CannotFault) it keeps every rounding in
// 64-bit integer arithmetic, the 128-by-64 division by a precomputed reciprocal, elsewhere it runs
// the plain form.
//
//   TInterfaceMean<Soft> mean(sigma1, sigma2, sigma1 + sigma2);  mean(above, below);
#pragma once

#include <cstdint>

#include "extended.h"

namespace extended {

template <class T>
std::int64_t InterfaceMeanPlain(std::int32_t above, std::int32_t below, T sigma1, T sigma2,
                                T sigmaSum) {
  return RoundToInt64((T(below) * sigma2 + T(above) * sigma1) / sigmaSum);
}

template <class T>
class TInterfaceMean {
 public:
  TInterfaceMean(T sigma1, T sigma2, T sigmaSum)
      : sigma1_(sigma1), sigma2_(sigma2), sigmaSum_(sigmaSum) {}
  std::int64_t operator()(std::int32_t above, std::int32_t below) const {
    return InterfaceMeanPlain(above, below, sigma1_, sigma2_, sigmaSum_);
  }

 private:
  T sigma1_;
  T sigma2_;
  T sigmaSum_;
};

template <>
class TInterfaceMean<Soft> {
 public:
  TInterfaceMean(Soft sigma1, Soft sigma2, Soft sigmaSum);

  std::int64_t operator()(std::int32_t above, std::int32_t below) const {
    if (!fast_) return InterfaceMeanPlain(above, below, sigma1_, sigma2_, sigmaSum_);
    return Fast(above, below);
  }

  // True when the fast path applies: sigma1, sigma2 and sigmaSum normal, sigma1 and sigma2
  // below 2^16343 (no product or sum overflows), and neither more than 2^29 times sigmaSum (the
  // quotient stays below 2^62). Then no step raises a flag.
  bool CannotFault() const { return fast_; }

 private:
  struct TFactor {
    std::uint64_t m = 0;  // top bit set
    std::int32_t exponent = 0;
    bool negative = false;
  };
  std::int64_t Fast(std::int32_t above, std::int32_t below) const;

  Soft sigma1_;
  Soft sigma2_;
  Soft sigmaSum_;
  bool fast_ = false;
  TFactor f1_;
  TFactor f2_;
  TFactor sum_;
  std::uint64_t reciprocal_ = 0;  // of sum_.m, for the division (see interface_mean.cpp)
};

}  // namespace extended
