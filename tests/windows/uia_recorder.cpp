// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for UIAutomationCore.dll that a screen reader listens to, for
// run-announce.sh: it exports the calls the program announces with, and
// writes one line for each notification raised to the file named by
// UIA_RECORDER_LOG (a Windows path):
//
//   <kind> <processing> <activity> <the window's title>\t<text>
//
// with the kind and the processing as their numbers. While a file of the
// log's name with ".deaf" added exists, no client listens. The text is
// UTF-8. Only the Win32 API is used, so that the library needs no other.

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

namespace {

// The window's provider as this stand-in hands it out: a COM object that
// counts its references and reads back the window it stands for.
struct Provider {
  const void* const* vtable;
  HWND window;
  LONG references;
};

HRESULT WINAPI QueryInterface(Provider*, REFIID, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}
ULONG WINAPI AddRef(Provider* provider) { return ULONG(InterlockedIncrement(&provider->references)); }
ULONG WINAPI Release(Provider* provider) {
  const LONG left = InterlockedDecrement(&provider->references);
  if (left == 0) HeapFree(GetProcessHeap(), 0, provider);
  return ULONG(left);
}
const void* const kVtable[] = {reinterpret_cast<const void*>(&QueryInterface),
                               reinterpret_cast<const void*>(&AddRef),
                               reinterpret_cast<const void*>(&Release)};

// The log's path, or false where the test set none.
bool LogPath(wchar_t* path, DWORD size) {
  const DWORD length = GetEnvironmentVariableW(L"UIA_RECORDER_LOG", path, size);
  return length > 0 && length < size;
}

// Appends UTF-16 text to `line` as UTF-8; returns the new end.
int AppendUtf8(char* line, int at, int size, const wchar_t* text, int length) {
  if (length <= 0) return at;
  const int written = WideCharToMultiByte(CP_UTF8, 0, text, length, line + at, size - at, nullptr, nullptr);
  return at + (written > 0 ? written : 0);
}

int AppendAscii(char* line, int at, int size, const char* text) {
  while (*text && at < size) line[at++] = *text++;
  return at;
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() {
  wchar_t path[MAX_PATH + 8];
  if (!LogPath(path, MAX_PATH)) return TRUE;
  lstrcatW(path, L".deaf");
  return GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IUnknown** provider) {
  if (!provider) return E_INVALIDARG;
  *provider = nullptr;
  if (!IsWindow(window)) return E_INVALIDARG;
  auto* made = static_cast<Provider*>(HeapAlloc(GetProcessHeap(), 0, sizeof(Provider)));
  if (!made) return E_OUTOFMEMORY;
  made->vtable = kVtable;
  made->window = window;
  made->references = 1;
  *provider = reinterpret_cast<IUnknown*>(made);
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IUnknown* provider, int kind,
                                                               int processing, BSTR text,
                                                               BSTR activity) {
  if (!provider) return E_INVALIDARG;
  const auto* host = reinterpret_cast<const Provider*>(provider);
  if (host->vtable != kVtable) return E_INVALIDARG;
  wchar_t path[MAX_PATH];
  if (!LogPath(path, MAX_PATH)) return S_OK;
  static char line[8192];
  const int size = int(sizeof line) - 2;
  char number[16];
  wsprintfA(number, "%d %d ", kind, processing);
  int at = AppendAscii(line, 0, size, number);
  at = AppendUtf8(line, at, size, activity, activity ? int(SysStringLen(activity)) : 0);
  at = AppendAscii(line, at, size, " ");
  wchar_t title[256];
  at = AppendUtf8(line, at, size, title, GetWindowTextW(host->window, title, 256));
  at = AppendAscii(line, at, size, "\t");
  at = AppendUtf8(line, at, size, text, text ? int(SysStringLen(text)) : 0);
  line[at++] = '\n';
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return E_FAIL;
  DWORD written = 0;
  WriteFile(file, line, DWORD(at), &written, nullptr);
  CloseHandle(file);
  return S_OK;
}

}  // extern "C"
