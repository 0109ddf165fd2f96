/*
 * Runs one operation on the same operand bits with the Hard and the Soft number type and compares
 * both the result bits and the flags raised. Both types pass through the same templates, so a
 * difference comes from the arithmetic and not from the way it is called. Differ returns an empty
 * string for agreement and a printable account otherwise.
 */
#include "differential.h"

#include <cinttypes>
#include <cstdio>

#include "extended.h"
#include "interface_mean.h"

namespace extended::test {
namespace {

TBits Truth(bool value) {
  return {value ? 1U : 0U, 0};
}
// Integers and truth values travel in the same TBits as numbers, so one comparison serves every
// operation. The cast to unsigned is one-to-one: -1 becomes sixteen hex digits f.
TBits Integer(std::int64_t value) {
  return {static_cast<std::uint64_t>(value), 0};
}

// The operation in the form T; `Prepare` makes the operands opaque to the compiler and
// `Finish` makes the result complete before the flags are read.
template <class T>
TBits Run(TOp op, const TOperands& x) {
  T a = T::FromBits(x.a);
  T b = T::FromBits(x.b);
  T c = T::FromBits(x.c);
  // Without this the compiler could work out a result from known operands, and the operation would
  // raise no flags at run time.
  Settle(a);
  Settle(b);
  Settle(c);
  // Settling inside the lambda finishes the operation before Run returns, so its flags are already
  // raised when RunWithFlags reads them.
  auto done = [](T value) {
    Settle(value);
    return value.Bits();
  };
  auto truth = [](bool value) {
    Settle(value);
    return Truth(value);
  };
  auto integer = [](std::int64_t value) {
    Settle(value);
    return Integer(value);
  };
  switch (op) {
    case TOp::Add:
      return done(a + b);
    case TOp::Subtract:
      return done(a - b);
    case TOp::Multiply:
      return done(a * b);
    case TOp::Divide:
      return done(a / b);
    case TOp::Equal:
      return truth(a == b);
    case TOp::NotEqual:
      return truth(a != b);
    case TOp::Less:
      return truth(a < b);
    case TOp::LessEqual:
      return truth(a <= b);
    case TOp::Greater:
      return truth(a > b);
    case TOp::GreaterEqual:
      return truth(a >= b);
    case TOp::Negate:
      return done(-a);
    case TOp::Fabs:
      return done(Fabs(a));
    case TOp::RoundToInt64:
      return integer(RoundToInt64(a));
    case TOp::RoundToInt32:
      return integer(RoundToInt32(a));
    case TOp::FromInt64:
      return done(T(x.n));
    case TOp::FromInt32:
      // The cast keeps the low 32 bits of n, so the same 64-bit operand serves both integer
      // conversions.
      return done(T(static_cast<std::int32_t>(x.n)));
    case TOp::Ldexp:
      return done(Ldexp(a, static_cast<int>(x.n)));
    case TOp::Sin:
      return done(Sin(a));
    case TOp::Cos:
      return done(Cos(a));
    case TOp::InterfaceMean: {
      const TInterfaceMean<T> mean(a, b, c);
      return integer(mean(static_cast<std::int32_t>(x.n), static_cast<std::int32_t>(x.m)));
    }
    case TOp::Count:
      break;
  }
  return {};
}

template <class T>
TOutcome RunWithFlags(TOp op, const TOperands& x) {
  // Flags accumulate, so they are cleared first to leave only those of this operation, and cleared
  // again afterwards so that nothing carries over into the next one.
  T::ClearFlags();
  const TBits bits = Run<T>(op, x);
  TOutcome outcome{bits, T::TestFlags()};
  T::ClearFlags();
  return outcome;
}

}  // namespace

const char* OpName(TOp op) {
  // The operation's number is used directly as the index, so the names must stand in the order of
  // TOp, and a new operation needs its name at the same place.
  static const char* const kNames[] = {
      "Add",       "Subtract",  "Multiply",     "Divide", "Equal", "NotEqual",     "Less",
      "LessEqual", "Greater",   "GreaterEqual", "Negate", "Fabs",  "RoundToInt64", "RoundToInt32",
      "FromInt64", "FromInt32", "Ldexp",        "Sin",    "Cos",   "InterfaceMean"};
  const auto index = static_cast<std::size_t>(op);
  return index < std::size(kNames) ? kNames[index] : "?";
}

TOutcome RunHard(TOp op, const TOperands& x) {
#if QUELLOR_HAS_X87_LONG_DOUBLE
  return RunWithFlags<Hard>(op, x);
#else
  // Differ then compares Soft with itself, so an empty result says nothing about hardware.
  return RunWithFlags<Soft>(op, x);  // no hardware form here: the tests that compare are off
#endif
}

TOutcome RunSoft(TOp op, const TOperands& x) {
  return RunWithFlags<Soft>(op, x);
}

std::string Show(TBits bits) {
  char text[40];
  // Four digits, a colon and sixteen digits fit well within the buffer; 1.0 reads
  // 3fff:8000000000000000.
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, bits.signExponent, bits.significand);
  return text;
}

std::string Differ(TOp op, const TOperands& x) {
  const TOutcome hard = RunHard(op, x);
  const TOutcome soft = RunSoft(op, x);
  // Equal bits with different flags still count as a difference.
  if (hard == soft) return {};
  char text[400];
  // The strings made by Show live until the end of this full statement, so their c_str() pointers
  // are valid throughout the call.
  std::snprintf(text, sizeof text,
                "%s a=%s b=%s c=%s n=%" PRId64 " m=%" PRId64
                ": hardware %s flags %u, software %s flags %u",
                OpName(op), Show(x.a).c_str(), Show(x.b).c_str(), Show(x.c).c_str(), x.n, x.m,
                Show(hard.bits).c_str(), hard.flags, Show(soft.bits).c_str(), soft.flags);
  return text;
}

}  // namespace extended::test
