// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the installer's test needs of Windows itself, linked with nothing of
// the program:
//   kramelit-installer-probe checkboxes
//     prints, for each check box shown in a top-level window, the width of
//     its box, the width its text needs in its own font beside the check
//     mark, whether it has the focus (whose frame is drawn round the text)
//     and its text in UTF-8, one `WIDTH NEEDED focused|unfocused TEXT` a
//     line;
//   kramelit-installer-probe stubborn
//     shows a window titled Крамелит that does not close when asked to
//     (WM_CLOSE), as a program that hangs would not, until it is killed.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Spelled out, so that neither the source's encoding nor the console's
// can change it.
const wchar_t* const kTitle = L"\u041a\u0440\u0430\u043c\u0435\u043b\u0438\u0442";

std::string Utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(length > 0 ? length - 1 : 0, '\0');
  if (length > 1)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), length, nullptr, nullptr);
  return out;
}

BOOL CALLBACK PrintCheckBox(HWND control, LPARAM) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (_wcsicmp(className, L"Button") != 0 || !IsWindowVisible(control) ||
      (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX && type != BS_3STATE &&
       type != BS_AUTO3STATE))
    return TRUE;
  wchar_t buffer[512] = {};
  GetWindowTextW(control, buffer, 512);
  // The ampersand marks the access key and takes no room.
  std::wstring shown;
  for (const wchar_t* c = buffer; *c; ++c)
    if (*c != L'&' || c[1] == L'&') shown += *c;
  RECT box{};
  GetClientRect(control, &box);
  HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &text);
  SIZE space{};
  GetTextExtentPoint32W(dc, L" ", 1, &space);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  // The check mark's box, and the gap after it that Windows leaves.
  const int needed = GetSystemMetrics(SM_CXMENUCHECK) + space.cx + text.cx;
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  const bool focused = GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &thread) &&
                       thread.hwndFocus == control;
  std::printf("%ld %d %s %s\n", box.right - box.left, needed, focused ? "focused" : "unfocused",
              Utf8(shown).c_str());
  return TRUE;
}

BOOL CALLBACK PrintCheckBoxesOf(HWND window, LPARAM) {
  if (IsWindowVisible(window)) EnumChildWindows(window, PrintCheckBox, 0);
  return TRUE;
}

LRESULT CALLBACK Stubborn(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, w, l);
}

int ShowStubborn() {
  WNDCLASSW type{};
  type.lpfnWndProc = Stubborn;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"KramelitTestStubborn";
  RegisterClassW(&type);
  CreateWindowExW(0, type.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                  300, 200, nullptr, nullptr, type.hInstance, nullptr);
  std::printf("shown\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "checkboxes") == 0) {
    EnumWindows(PrintCheckBoxesOf, 0);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "stubborn") == 0) return ShowStubborn();
  std::fprintf(stderr, "usage: kramelit-installer-probe checkboxes|stubborn\n");
  return 2;
}
