// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Decoding picture files ahead of the load that wants them, on a few worker
// threads of the process, so that a window can build its other controls
// meanwhile. Nothing here knows how a picture is drawn.

#include "components/GIFDecoder.h"

#include <QString>
#include <QStringList>

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gif {

class PrefetchPool {
 public:
  // The one pool of the process. It goes at the end of the process, after
  // its workers have finished what they had started: each job is one short
  // decode of a file, so the wait is at most that.
  static PrefetchPool& Shared();

  PrefetchPool() = default;
  ~PrefetchPool();
  PrefetchPool(const PrefetchPool&) = delete;
  PrefetchPool& operator=(const PrefetchPool&) = delete;

  // Starts reading and decoding these files, in the order given, so that
  // the first named (the largest, say) starts at once. A path already
  // waiting to be taken is not decoded twice.
  void Start(const QStringList& paths);
  // The decoded picture of a started path, or the error that it met, and
  // the pool forgets it: each one is taken once. Nothing if the path was
  // not started or was taken already.
  std::optional<std::shared_future<Decoded>> Take(const QString& path);

 private:
  std::mutex mutex_;
  std::map<QString, std::shared_future<Decoded>> pending_;
  std::vector<std::jthread> workers_;
};

}  // namespace gif
