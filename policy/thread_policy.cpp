/*
 * Estimates the idle CPUs from the whole machine's online count and load, then limits the result
 * to the CPUs this process may use.
 */
#include "thread_policy.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace policy {
namespace {

int AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int IdleCpus() {
  const int allowed = AllowedCpus();
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  double load = 0;
  if (online < 1 || getloadavg(&load, 1) != 1) return allowed;
  // With 8 online, a load of 2.6 rounds to 3 and leaves 5; a process allowed 4 gets 4.
  const long idle = online - std::lround(load);
  return static_cast<int>(std::clamp<long>(idle, 1, allowed));
}

}  // namespace policy
