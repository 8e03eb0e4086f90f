// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/Limits.h"

#include "components/StartWords.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace desktop::detail {
namespace {

// What the program needs of the system at most, with a margin: 17 files
// are open once the window shows (an event file for each of its threads,
// the display's socket), and its address space peaks at about 200 MiB with
// a single malloc arena (230 MiB was enough, 200 MiB was not).
constexpr rlim_t kFilesNeeded = 32;
constexpr rlim_t kAddressSpaceNeeded = rlim_t(256) << 20;

// Qt's own threads (the one that reads the display's events among them)
// that cannot start leave a window that shows and answers nothing; so many
// are tried at once first. 10 run once the window shows.
constexpr int kThreadsNeeded = 12;

struct ThreadGate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

void* WaitAtGate(void* gate) {
  auto* g = static_cast<ThreadGate*>(gate);
  std::unique_lock lock(g->mutex);
  g->opened.wait(lock, [g] { return g->open; });
  return nullptr;
}

// The threads tried are kept on the processor the start runs on. Once a
// process has had threads on many processors, each later change to its
// memory map (every library and plugin Qt loads is one) must be told to all
// of them, which, on a virtual machine above all, cost the start more than
// the threads themselves. Their stacks are the size Qt's threads get, so
// the address space is tried as well.
bool ThreadsStart() {
  ThreadGate gate;
  pthread_attr_t attributes;
  const bool attributed = pthread_attr_init(&attributes) == 0;
  cpu_set_t here;
  CPU_ZERO(&here);
  if (const int processor = sched_getcpu(); attributed && processor >= 0) {
    CPU_SET(processor, &here);
    (void)pthread_attr_setaffinity_np(&attributes, sizeof here, &here);
  }
  std::vector<pthread_t> threads;
  int error = 0;
  for (int i = 0; i < kThreadsNeeded && error == 0; ++i) {
    pthread_t thread;
    error = pthread_create(&thread, attributed ? &attributes : nullptr, WaitAtGate, &gate);
    if (error == 0) threads.push_back(thread);
  }
  if (attributed) pthread_attr_destroy(&attributes);
  {
    std::lock_guard lock(gate.mutex);
    gate.open = true;
  }
  gate.opened.notify_all();
  for (const pthread_t thread : threads) pthread_join(thread, nullptr);
  if (error == 0) return true;
  std::fprintf(
      stderr, "%s: %s\n", ProgramName().c_str(),
      Said(start_words::kFewThreads,
           {std::to_string(threads.size()), std::to_string(kThreadsNeeded), std::strerror(error)})
          .c_str());
  return false;
}

}  // namespace

bool EnoughOfTheSystem() {
  const struct {
    int resource;
    rlim_t needed;
    std::string_view says;
  } kNeeds[] = {
      {RLIMIT_NOFILE, kFilesNeeded, start_words::kFewFiles},
      {RLIMIT_AS, kAddressSpaceNeeded, start_words::kLittleMemory},
  };
  for (const auto& need : kNeeds) {
    rlimit limit{};
    if (getrlimit(need.resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
    if (need.resource == RLIMIT_AS) mallopt(M_ARENA_MAX, 1);
    if (limit.rlim_cur >= need.needed) continue;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= need.needed) {
      limit.rlim_cur = need.needed;
      if (setrlimit(need.resource, &limit) == 0) continue;
    }
    const unsigned long long unit = need.resource == RLIMIT_AS ? 1024 : 1;
    std::fprintf(
        stderr, "%s: %s\n", ProgramName().c_str(),
        Said(need.says, {std::to_string(limit.rlim_cur / unit), std::to_string(need.needed / unit)})
            .c_str());
    return false;
  }
  return ThreadsStart();
}

}  // namespace desktop::detail
