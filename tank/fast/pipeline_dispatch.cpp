// Chooses the SIMD target whose pipeline code runs (pipeline_simd.cpp) and calls it through
// Highway's dispatch tables: the targets' entry points are declared here once per target
// (pipeline_entry.h), and the only code of this file is the CPU check and the tables, compiled
// once.
#include "pipeline_targets.h"  // first: the targets, before Highway's headers

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fast/pipeline_entry.h"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
// foreach_target.h must come first: it declares the entry points once per target.
#include "ascii_case.h"
#include "fast_relax.h"
#include "hwy/highway.h"
#include "pipeline.h"
#include "pipeline_entry.h"  // the static target's declarations

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tank::fast {
namespace {

// The targets are chosen here rather than by Highway's run-time library (HWY_DYNAMIC_DISPATCH):
// that library measures its timer when it is loaded, which adds about 4 ms to the start of every
// program linking it. The dispatch tables are Highway's own (HWY_CHOOSE_TARGET_LIST), indexed as
// hwy::ChosenTarget indexes them; only the CPU check is written here, and tests/relax holds it to
// hwy::SupportedTargets(). Each target needs what its code was compiled for (HWY_TARGET_STR).
// CPUID bits (Intel SDM vol. 2A, CPUID): leaf 1 ECX and EDX, leaf 7 EBX; AVX state enabled by the
// operating system in XCR0 (XMM and YMM, and for AVX-512 the opmask and ZMM registers).
#if HWY_ARCH_X86
struct TCpu {
  bool ssse3 = false;
  bool sse4 = false;
  bool avx2 = false;
  bool avx3 = false;
};

TCpu ReadCpu() {
  TCpu cpu;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return cpu;
  auto bit = [](unsigned word, int n) { return ((word >> n) & 1U) != 0; };
  cpu.ssse3 = bit(d, 26) && bit(c, 9);                                          // SSE2, SSSE3
  cpu.sse4 = cpu.ssse3 && bit(c, 19) && bit(c, 20) && bit(c, 1) && bit(c, 25);  // 4.1 4.2 CLMUL AES
  const bool avx = bit(c, 28) && bit(c, 27) && bit(c, 12) && bit(c, 29);  // AVX OSXSAVE FMA F16C
  bool osAvx = false;
  bool osAvx512 = false;
  if (avx) {
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    osAvx = (lo & 6U) == 6U;
    osAvx512 = (lo & 0xE0U) == 0xE0U;  // opmask, ZMM0-15's upper halves, ZMM16-31
  }
  unsigned b7 = 0;
  if (__get_cpuid_count(7, 0, &a, &b7, &c, &d) == 0) b7 = 0;
  cpu.avx2 = cpu.sse4 && avx && osAvx && bit(b7, 5) && bit(b7, 3) && bit(b7, 8);  // AVX2 BMI BMI2
  // AVX-512 F, DQ, BW and VL.
  cpu.avx3 = cpu.avx2 && osAvx512 && bit(b7, 16) && bit(b7, 17) && bit(b7, 30) && bit(b7, 31);
  return cpu;
}
#endif

// Whether this machine runs a target's code. Off x86 only the target the build's own flags
// promise runs, besides the portable emulation.
bool CpuRuns(std::int64_t target) {
  if (target == HWY_EMU128 || target == HWY_SCALAR) return true;
#if HWY_ARCH_X86
  static const TCpu cpu = ReadCpu();
  switch (target) {
    case HWY_AVX3:
      return cpu.avx3;
    case HWY_AVX2:
      return cpu.avx2;
    case HWY_SSE4:
      return cpu.sse4;
    case HWY_SSSE3:
      return cpu.ssse3;
    default:
      return false;
  }
#else
  return target == HWY_STATIC_TARGET;
#endif
}

// Highway's dispatch table of a per-target function, as HWY_EXPORT builds it but for its first
// entry (the one that asks the run-time library).
#define TANK_TARGET_TABLE(FUNC) \
  { HWY_CHOOSE_TARGET_LIST(FUNC), HWY_CHOOSE_FALLBACK(FUNC) }

using TLanesImpl = std::size_t (*)();
using TRunThreadImpl = void (*)(const TGridPlan&, const TBatchPlan&, int, const TLaneRows&);
const TLanesImpl kLanesImpl[] = TANK_TARGET_TABLE(LanesImpl);
const TRunThreadImpl kRunThreadImpl[] = TANK_TARGET_TABLE(RunThreadImpl);

std::size_t TableIndex(std::int64_t target) {
  hwy::ChosenTarget chosen;
  chosen.Update(target);
  return chosen.GetIndex() - 1;
}

}  // namespace

std::int64_t CompiledTargets() {
  return HWY_TARGETS;
}

std::vector<std::int64_t> Targets() {
  // Highway numbers better targets with lower bits.
  std::vector<std::int64_t> targets;
  for (std::int64_t rest = HWY_TARGETS; rest != 0; rest &= rest - 1) {
    const std::int64_t target = rest & -rest;
    if (CpuRuns(target) && kLanesImpl[TableIndex(target)]() != 0) targets.push_back(target);
  }
  return targets;
}

const char* TargetName(std::int64_t target) {
  return hwy::TargetName(target);
}

std::string TargetOptionName(std::int64_t target) {
  std::string name = TargetName(target);
  for (char& c : name) c = LowerAscii(c);
  return name;
}

std::int64_t TargetOfOptionName(std::string_view name) {
  for (const std::int64_t target : Targets()) {
    if (TargetOptionName(target) == name) return target;
  }
  return 0;
}

std::size_t PipelineLanes(std::int64_t target) {
  return kLanesImpl[TableIndex(target)]();
}

void RunPipelineThread(const TGridPlan& grid, const TBatchPlan& batch, int thread,
                       const TLaneRows& rows) {
  kRunThreadImpl[TableIndex(grid.target)](grid, batch, thread, rows);
}

}  // namespace tank::fast
