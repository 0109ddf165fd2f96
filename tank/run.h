// One relaxation run ("Iterating"): ten batches of N div 10 sweeps, the redraw, the iteration
// total, the largest change and the probe marks.
//
// The run copies the interior into VanaRef, performs 10 × (N div 10) sweeps while IterTotal grows
// by N itself (32-bit, wrapping), redraws the grid and marks each probe with a white pixel.
// Faults: the interface rule's (see relax.h), with rows 1..99 of that sweep done and nothing
// after it; a TankSide of 0 at the first probe mark, after the sweeps, the redraw and the
// addition. A probe outside the surface is simply not drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "relax.h"
#include "surface.h"
#include "tank_state.h"

namespace tank {

// Called with 0 before the sweeps and with 1..10 after each batch.
using TProgress = std::function<void(int position)>;

// Runs and returns the largest change of a free interior cell against VanaRef.
// `relax` chooses the kernel and its settings (relax.h).
std::int32_t RunRelaxation(TTank& tank, TSurface& surface, std::int32_t N,
                           const TProgress& progress, const TRelaxSettings& relax = {});

// `runs` runs of N whose own results nobody looks at, such as those between the first and the last
// of a headless job: they leave exactly the Vana and IterTotal that `runs` calls of RunRelaxation
// leave, but skip the redraws, the copies into VanaRef and the largest changes (the next run
// redraws and takes VanaRef anew) and sweep many runs in one long batch, which the fast kernel
// runs far sooner than ten short ones. runsDone gets the number of runs finished so far.
// Where a run could fault (the interface rule for these conductivities, or a probe mark for this
// TankSide) it does nothing and returns false: such runs must go one by one, so that a fault
// stops at the right run with that run's state.
bool RunUnobserved(TTank& tank, std::int32_t N, std::int32_t runs,
                   const std::function<void(std::int32_t runsDone)>& runsDone,
                   const TRelaxSettings& relax = {});

// "Poc.Iteraci = 300"
std::string IterCountText(std::int32_t iterTotal);
// "Max.Odchylka = 0"
std::string MaxDeltaText(std::int32_t maxDelta);

}  // namespace tank
