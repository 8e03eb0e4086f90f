// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/GIFPrefetch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <utility>

namespace gif {

PrefetchPool& PrefetchPool::Shared() {
  static PrefetchPool pool;
  return pool;
}

PrefetchPool::~PrefetchPool() {
  // The workers hold no reference to the pool, only to their own jobs.
  std::vector<std::jthread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  workers.clear();  // joins
}

void PrefetchPool::Start(const QStringList& paths) {
  struct Job {
    QString path;
    std::promise<Decoded> picture;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  std::lock_guard lock(mutex_);
  for (const QString& path : paths) {
    if (pending_.count(path)) continue;
    jobs->push_back({path, {}});
    pending_.emplace(path, jobs->back().picture.get_future().share());
  }
  if (jobs->empty()) return;
  // A few workers take the jobs in turn; the caller's thread goes on.
  auto next = std::make_shared<std::atomic<size_t>>(0);
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const size_t count = std::min<size_t>({cores - 1, 3, jobs->size()});
  size_t started = 0;
  for (; started < count; ++started) {
    try {
      workers_.emplace_back([jobs, next] {
        for (size_t i; (i = (*next)++) < jobs->size();) {
          Job& job = (*jobs)[i];
          try {
            job.picture.set_value(Decode(ReadFile(job.path)));
          } catch (...) {
            job.picture.set_exception(std::current_exception());
          }
        }
      });
    } catch (const std::system_error&) {
      break;  // the system has no thread to spare: fewer workers, or none
    }
  }
  // With none, nothing would ever decode them: each is loaded as if it had
  // never been asked for.
  if (started == 0)
    for (const Job& job : *jobs) pending_.erase(job.path);
}

std::optional<std::shared_future<Decoded>> PrefetchPool::Take(const QString& path) {
  std::lock_guard lock(mutex_);
  const auto it = pending_.find(path);
  if (it == pending_.end()) return std::nullopt;
  std::shared_future<Decoded> picture = std::move(it->second);
  pending_.erase(it);
  return picture;
}

}  // namespace gif
