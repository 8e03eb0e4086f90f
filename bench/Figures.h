// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// What the in-process benchmarks print: areas and boxes of what was
// repainted, and the spread of the times measured.
namespace bench {

inline long long RegionArea(const QRegion& region) {
  long long area = 0;
  for (const QRect& r : region) area += (long long)r.width() * r.height();
  return area;
}

inline std::string Describe(const QRegion& region) {
  std::string text;
  for (const QRect& r : region) {
    if (!text.empty()) text += ' ';
    text += std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
            std::to_string(r.x()) + "+" + std::to_string(r.y());
  }
  return text.empty() ? "none" : text;
}

// The value below which the given share of the samples lies (nearest rank).
inline double Percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  std::size_t rank = std::size_t(share * double(samples.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, samples.size());
  return samples[rank - 1];
}

inline double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace bench
