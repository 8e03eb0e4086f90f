// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/WaylandOutputs.h"

#include "components/ScreenFit.h"
#include "components/linux/DisplayProbe.h"
#include "components/linux/Session.h"

#include <QSize>

#include <poll.h>
#include <wayland-client.h>
#include "xdg-output-client.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace desktop::detail {
namespace {

// One output as the compositor describes it: its current mode in pixels,
// its transform (a quarter turn swaps the mode's sides), and its logical
// size from xdg-output.
struct WaylandOutput {
  wl_output* output = nullptr;
  zxdg_output_v1* logical = nullptr;
  QSize mode;
  QSize logicalSize;
  int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
};

struct WaylandOutputs {
  zxdg_output_manager_v1* manager = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs;
};

const wl_output_listener kOutputListener = {
    [](void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
       const char*,
       int32_t transform) { static_cast<WaylandOutput*>(data)->transform = transform; },
    [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
      if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<WaylandOutput*>(data)->mode = {width, height};
    },
    [](void*, wl_output*) {},
    [](void*, wl_output*, int32_t) {},
    [](void*, wl_output*, const char*) {},
    [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kLogicalListener = {
    [](void*, zxdg_output_v1*, int32_t, int32_t) {},
    [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
      static_cast<WaylandOutput*>(data)->logicalSize = {width, height};
    },
    [](void*, zxdg_output_v1*) {},
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      auto* outputs = static_cast<WaylandOutputs*>(data);
      if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<WaylandOutput>();
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        outputs->outputs.push_back(std::move(output));
      } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        outputs->manager = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry, name, &zxdg_output_manager_v1_interface, std::min(version, 2u)));
      }
    },
    [](void*, wl_registry*, uint32_t) {},
};

// What the compositor has said by the time it answers a sync sent now, or
// false when it has not answered by the deadline (a compositor that hangs
// must not hold the start up) or the connection broke.
bool RoundTrip(wl_display* display, std::chrono::steady_clock::time_point deadline) {
  bool answered = false;
  wl_callback* sync = wl_display_sync(display);
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(sync, &kDone, &answered);
  bool ok = true;
  while (ok && !answered) {
    while (wl_display_prepare_read(display) != 0)
      if (wl_display_dispatch_pending(display) < 0) break;
    if (answered) {
      wl_display_cancel_read(display);
      break;
    }
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) {
      wl_display_cancel_read(display);
      ok = false;
      break;
    }
    ok = wl_display_read_events(display) == 0 && wl_display_dispatch_pending(display) >= 0;
  }
  wl_callback_destroy(sync);
  return ok && answered;
}

}  // namespace

bool FractionalWaylandScale() {
  // An inherited connection (WAYLAND_SOCKET) is there to be taken once, by
  // Qt.
  const std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty() || !Env("WAYLAND_SOCKET").empty()) return false;
  // The one connection both tells whether a compositor answers and asks it.
  const int fd = ConnectToWayland(name);
  if (fd < 0) return false;
  // The display owns the connection from here, and closes it, also when it
  // cannot be made (out of memory).
  wl_display* display = wl_display_connect_to_fd(fd);
  if (!display) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  WaylandOutputs outputs;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  bool fractional = false;
  if (RoundTrip(display, deadline) && outputs.manager) {
    for (auto& output : outputs.outputs) {
      output->logical = zxdg_output_manager_v1_get_xdg_output(outputs.manager, output->output);
      zxdg_output_v1_add_listener(output->logical, &kLogicalListener, output.get());
    }
    if (RoundTrip(display, deadline)) {
      for (const auto& output : outputs.outputs) {
        const bool turned = output->transform % 2 == 1;  // 90 or 270, flipped or not
        if (IsFractionalScale(OutputScale(output->mode, output->logicalSize, turned)))
          fractional = true;
      }
    }
  }
  for (auto& output : outputs.outputs) {
    if (output->logical) zxdg_output_v1_destroy(output->logical);
    if (output->output) wl_output_destroy(output->output);
  }
  if (outputs.manager) zxdg_output_manager_v1_destroy(outputs.manager);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return fractional;
}

}  // namespace desktop::detail
