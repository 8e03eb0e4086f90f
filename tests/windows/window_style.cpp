// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads back, as Windows has it, the frame of the program's window (the
// top-level window titled Крамелит): its style and extended style
// (GWL_STYLE, GWL_EXSTYLE), the names of the frame's bits among them, its
// outer rectangle and the work area of the primary monitor, for the shell
// test to judge. Nothing of the program is linked in: what Windows says is
// what is read.
//   usage: kramelit-window-style
// Prints, one a line: style 0x..., exstyle 0x..., bits NAME..., window X Y
// W H, workarea X Y W H. Exits 1 when no such window is found.

#include <windows.h>

#include <cstdio>

namespace {

struct Bit {
  LONG_PTR value;
  const char* name;
};

// WS_CAPTION is WS_BORDER | WS_DLGFRAME; the three are listed on their own.
constexpr Bit kStyleBits[] = {
    {WS_POPUP, "WS_POPUP"},         {WS_BORDER, "WS_BORDER"},
    {WS_DLGFRAME, "WS_DLGFRAME"},   {WS_SYSMENU, "WS_SYSMENU"},
    {WS_THICKFRAME, "WS_THICKFRAME"}, {WS_MINIMIZEBOX, "WS_MINIMIZEBOX"},
    {WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"},
};
constexpr Bit kExStyleBits[] = {
    {WS_EX_DLGMODALFRAME, "WS_EX_DLGMODALFRAME"}, {WS_EX_WINDOWEDGE, "WS_EX_WINDOWEDGE"},
    {WS_EX_TOOLWINDOW, "WS_EX_TOOLWINDOW"},       {WS_EX_APPWINDOW, "WS_EX_APPWINDOW"},
    {WS_EX_TOPMOST, "WS_EX_TOPMOST"},
};

}  // namespace

int main() {
  // Spelled out, so that neither the source's encoding nor the console's
  // can change it.
  const wchar_t* title = L"\u041a\u0440\u0430\u043c\u0435\u043b\u0438\u0442";
  HWND window = nullptr;
  for (int i = 0; i < 100 && !window; ++i) {
    window = FindWindowW(nullptr, title);
    if (!window) Sleep(100);
  }
  if (!window) {
    std::fprintf(stderr, "kramelit-window-style: no window titled Крамелит\n");
    return 1;
  }
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  std::printf("style 0x%08lx\nexstyle 0x%08lx\nbits", static_cast<unsigned long>(style),
              static_cast<unsigned long>(exStyle));
  for (const Bit& bit : kStyleBits)
    if (style & bit.value) std::printf(" %s", bit.name);
  for (const Bit& bit : kExStyleBits)
    if (exStyle & bit.value) std::printf(" %s", bit.name);
  RECT box{};
  GetWindowRect(window, &box);
  std::printf("\nwindow %ld %ld %ld %ld\n", box.left, box.top, box.right - box.left,
              box.bottom - box.top);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  std::printf("workarea %ld %ld %ld %ld\n", work.left, work.top, work.right - work.left,
              work.bottom - work.top);
  return 0;
}
