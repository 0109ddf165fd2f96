// The interface rule's weighted mean of a cell's two neighbours across the boundary of the two
// conductivities, rounded to a cell value:
//
//   Round((T(below) × sigma2 + T(above) × sigma1) / sigmaSum)
//
// in these operations and this order, for either form of Extended, written once here
// (InterfaceMeanPlain). Round is the rounding to the nearest integer, ties to even, into 64 bits:
// by default RoundToInt64 of the form with its flags (TRoundToInt64); a caller that needs no flags
// may pass another policy giving the same integers (tank/interface_rule.h's, for the hardware).
// TInterfaceMean gives the same integer and the same flags, and for Soft it is the fast path of
// the interface row: where no step can raise a flag (conductivities normal, their exponents
// apart by little enough; see CannotFault) it keeps every rounding in 64-bit integer arithmetic
// on soft_arith's unpacked form, the 128-by-64 division by a precomputed reciprocal, elsewhere it
// runs the plain form. Before that, where both conductivities have the same sign, an estimate in
// binary64 decides the integer whenever the quotient lies clearly away from a half (see
// Estimate).
//
//   TInterfaceMean<Soft> mean(sigma1, sigma2, sigma1 + sigma2);  mean(above, below);
#pragma once

#include <cstdint>

#include "extended.h"
#include "soft_arith.h"

namespace extended {

// The form's own rounding, RoundToInt64 (llrintl), with its flags.
struct TRoundToInt64 {
  template <class T>
  std::int64_t operator()(T value) const {
    return RoundToInt64(value);
  }
};

// The rule as written.
template <class T, class Round = TRoundToInt64>
std::int64_t InterfaceMeanPlain(std::int32_t above, std::int32_t below, T sigma1, T sigma2,
                                T sigmaSum, Round round = {}) {
  return round((T(below) * sigma2 + T(above) * sigma1) / sigmaSum);
}

// The rule for one pair of conductivities and their sum.
template <class T, class Round = TRoundToInt64>
class TInterfaceMean {
 public:
  TInterfaceMean(T sigma1, T sigma2, T sigmaSum)
      : sigma1_(sigma1), sigma2_(sigma2), sigmaSum_(sigmaSum) {}
  std::int64_t operator()(std::int32_t above, std::int32_t below) const {
    return InterfaceMeanPlain(above, below, sigma1_, sigma2_, sigmaSum_, Round{});
  }

 private:
  T sigma1_;
  T sigma2_;
  T sigmaSum_;
};

// The fast path of TInterfaceMean<Soft> in integer arithmetic (interface_mean.cpp): where
// CannotFault holds, operator() gives the rule's integer and raises no flag.
class TSoftInterfaceMean {
 public:
  TSoftInterfaceMean(Soft sigma1, Soft sigma2, Soft sigmaSum);

  std::int64_t operator()(std::int32_t above, std::int32_t below) const {
    std::int64_t estimated = 0;
    if (estimate_ && Estimate(above, below, estimated)) return estimated;
    return Fast(above, below);
  }

  // True when the fast path applies: sigma1, sigma2 and sigmaSum normal, sigma1 and sigma2
  // below 2^16343 (no product or sum overflows), and neither more than 2^29 times sigmaSum (the
  // quotient stays below 2^62). Then no step raises a flag.
  bool CannotFault() const { return fast_; }

  Soft Sigma1() const { return sigma1_; }
  Soft Sigma2() const { return sigma2_; }
  Soft SigmaSum() const { return sigmaSum_; }

 private:
  std::int64_t Fast(std::int32_t above, std::int32_t below) const;

  // The integer from above × σ1/Σ + below × σ2/Σ in binary64, where that is at least 2^-16 away
  // from the nearest half: then it is the rounding of the extended quotient (for σ1 and σ2 of one
  // sign, |above|, |below| ≤ 2^31: the binary64 error is below 2^-19, that of the extended
  // steps below 2^-31). False otherwise (about one cell in 2^15): the exact path decides.
  bool Estimate(std::int32_t above, std::int32_t below, std::int64_t& value) const {
    const double mean = static_cast<double>(above) * ratio1_ + static_cast<double>(below) * ratio2_;
    // floor(mean): |mean| < 2^32, so the truncation to an integer is exact and in range.
    double whole = static_cast<double>(static_cast<std::int64_t>(mean));
    if (whole > mean) whole -= 1;
    const double fraction = mean - whole;  // exact: whole and mean are within 1
    constexpr double kMargin = 1.0 / 65536;
    if (fraction > 0.5 - kMargin && fraction < 0.5 + kMargin) return false;
    value = static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
  }

  Soft sigma1_;
  Soft sigma2_;
  Soft sigmaSum_;
  bool fast_ = false;
  soft::TUnpacked f1_;            // sigma1
  soft::TUnpacked f2_;            // sigma2
  soft::TUnpacked sum_;           // sigmaSum
  std::uint64_t reciprocal_ = 0;  // of sum_.m, for the division (see interface_mean.cpp)
  bool estimate_ = false;  // σ1, σ2 of one sign, Σ their sum, binary64 without excess precision
  double ratio1_ = 0;      // σ1 / Σ, within 3 × 2^-53 relative (or 2^-1074 absolute)
  double ratio2_ = 0;      // σ2 / Σ
};

// The software form: the fast path where it applies, elsewhere the rule as written with `Round`.
template <class Round>
class TInterfaceMean<Soft, Round> {
 public:
  TInterfaceMean(Soft sigma1, Soft sigma2, Soft sigmaSum) : fast_(sigma1, sigma2, sigmaSum) {}

  std::int64_t operator()(std::int32_t above, std::int32_t below) const {
    if (!fast_.CannotFault()) {
      return InterfaceMeanPlain(above, below, fast_.Sigma1(), fast_.Sigma2(), fast_.SigmaSum(),
                                Round{});
    }
    return fast_(above, below);
  }

  // True when the fast path applies (TSoftInterfaceMean::CannotFault).
  bool CannotFault() const { return fast_.CannotFault(); }

 private:
  TSoftInterfaceMean fast_;
};

}  // namespace extended
