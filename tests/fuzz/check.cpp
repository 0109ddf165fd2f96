/*
 * A process-wide switch, never reset once set, decides whether a failed check throws or prints to
 * stderr and aborts.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz_targets.h"

namespace fuzz {
namespace {

bool throwOnFailure = false;

}  // namespace

void ThrowOnFailedCheck() {
  throwOnFailure = true;
}

void Check(bool holds, const char* what) {
  if (holds) return;
  if (throwOnFailure) throw TCheckFailed(what);
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
