// What the thread policy (policy/thread_policy.cpp) asks of the platform and WebAssembly's C
// library lacks. The module runs on one thread with no CPU affinity to read: the policy then
// falls back to the CPU count.
#include <sched.h>

#include <cerrno>
#include <cstddef>

extern "C" {

int sched_getaffinity(pid_t /*pid*/, std::size_t /*size*/, cpu_set_t* /*set*/) {
  errno = ENOSYS;
  return -1;
}

int __sched_cpucount(std::size_t /*size*/, const cpu_set_t* /*set*/) {
  return 1;
}

}  // extern "C"
