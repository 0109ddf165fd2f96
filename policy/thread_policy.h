// How many CPUs the front ends give the relaxation: those that other work leaves idle.
//
// The fast kernel's pipeline threads wait on each other, so one that has to share its CPU slows
// all of them; the core takes the count it is given and never looks at the machine itself.
#pragma once

namespace policy {

// The CPUs the process may run on, less the last minute's load average of the machine: at least
// 1, at most those the process may run on.
int IdleCpus();

}  // namespace policy
