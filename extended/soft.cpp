/*
 * Wraps the raw-bit sine and cosine, collecting their flags per thread.
 */
#include "soft.h"

#include "trig.h"

namespace extended {

namespace soft {
// Each new thread starts with no flags raised.
thread_local unsigned threadFlags = 0;
}  // namespace soft

Soft Sin(Soft a) {
  return Soft::FromBits(trig::Sin(a.Bits(), soft::threadFlags));
}

Soft Cos(Soft a) {
  return Soft::FromBits(trig::Cos(a.Bits(), soft::threadFlags));
}

}  // namespace extended
