# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What mutter shows on its primary monitor, and a pointer on it.

    mutter-cast.py shot OUT.png           one frame of the monitor, as a PNG
    mutter-cast.py click X Y              the left button clicked at (X, Y)
    mutter-cast.py drag X1 Y1 X2 Y2       pressed at (X1, Y1), let go at (X2, Y2)

mutter's ScreenCast (on the session bus) streams the monitor through
PipeWire, and GStreamer's pipewiresrc takes one frame of that stream: the
compositor's own picture of the output, in the output's pixels, so that at
a fractional scale a Wayland window shows as mutter shows it, title bar and
all (no client's buffer is read). The pointer comes through mutter's
RemoteDesktop, whose events go where a real pointer's would, at the cast's
pixels. A cast lives as long as the bus connection that asked for it, so
this process holds it until it is done. The pointer is left out of the
picture.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

SECONDS = 30
BUTTON_LEFT = 0x110  # evdev's BTN_LEFT


def proxy(bus, name, path, interface):
    return Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.NONE, None, name, path, interface)


def call(target, method, signature=None, *args):
    parameters = GLib.Variant(signature, args) if signature else None
    return target.call_sync(method, parameters, Gio.DBusCallFlags.NONE, -1, None).unpack()


def main():
    command, args = sys.argv[1], sys.argv[2:]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    cast = proxy(bus, "org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
                 "org.gnome.Mutter.ScreenCast")
    remote = None
    options = {}
    if command != "shot":
        desktop = proxy(bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                        "org.gnome.Mutter.RemoteDesktop")
        (remote_path,) = call(desktop, "CreateSession")
        remote = proxy(bus, "org.gnome.Mutter.RemoteDesktop", remote_path,
                       "org.gnome.Mutter.RemoteDesktop.Session")
        options["remote-desktop-session-id"] = GLib.Variant("s", remote.get_cached_property(
            "SessionId").unpack())
    (session_path,) = call(cast, "CreateSession", "(a{sv})", options)
    session = proxy(bus, "org.gnome.Mutter.ScreenCast", session_path,
                    "org.gnome.Mutter.ScreenCast.Session")
    (stream_path,) = call(session, "RecordMonitor", "(sa{sv})", "",
                          {"cursor-mode": GLib.Variant("u", 0)})
    stream = proxy(bus, "org.gnome.Mutter.ScreenCast", stream_path,
                   "org.gnome.Mutter.ScreenCast.Stream")
    loop = GLib.MainLoop()
    result = {"status": 1}

    def pointer(x, y):
        call(remote, "NotifyPointerMotionAbsolute", "(sdd)", stream_path, float(x), float(y))
        time.sleep(0.15)

    def button(pressed):
        call(remote, "NotifyPointerButton", "(ib)", BUTTON_LEFT, pressed)
        time.sleep(0.15)

    def act(node):
        if command == "shot":
            done = subprocess.run(
                ["gst-launch-1.0", "-q", "pipewiresrc", f"path={node}", "num-buffers=1", "!",
                 "videoconvert", "!", "pngenc", "!", "filesink", f"location={args[0]}"],
                timeout=SECONDS, check=False)
            return done.returncode
        points = [float(a) for a in args]
        # The cast's pointer is a new device: a client hears of it (its seat
        # gains a pointer) only once the session has started, and a press
        # before it has its pointer is lost. So the pointer comes first and
        # rests a moment, as a hand's does.
        pointer(points[0], points[1])
        time.sleep(1)
        pointer(points[0], points[1])
        button(True)
        if command == "drag":
            # In steps, as a hand drags: a compositor starts a move on motion.
            for step in range(1, 6):
                pointer(points[0] + (points[2] - points[0]) * step / 5,
                        points[1] + (points[3] - points[1]) * step / 5)
        button(False)
        return 0

    def on_signal(_proxy, _sender, signal, parameters):
        if signal != "PipeWireStreamAdded":
            return
        (node,) = parameters.unpack()
        try:
            result["status"] = act(node)
        except subprocess.TimeoutExpired:
            print("mutter-cast: no frame came through PipeWire", file=sys.stderr)
        loop.quit()

    stream.connect("g-signal", on_signal)
    call(remote, "Start") if remote else call(session, "Start")
    GLib.timeout_add_seconds(SECONDS + 5, loop.quit)
    loop.run()
    try:
        call(remote, "Stop") if remote else call(session, "Stop")
    except GLib.Error:
        pass
    return result["status"]


if __name__ == "__main__":
    sys.exit(main())
