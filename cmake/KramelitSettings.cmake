# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a packager may set, and the facts that more than one folder reads.
# They are set here, before any folder is added, so that no folder depends
# on the order in which the others are added.

# The address that the internet key opens. Until the maker's own address is
# known it is a reserved example domain (RFC 2606), which nobody can register
# and so nobody can fill with pages of their choosing; a packager sets the
# real one with -DKRAMELIT_HOMEPAGE=https://.../.
set(KRAMELIT_HOMEPAGE "https://example.org/" CACHE STRING "The maker's web page (http or https, path /)")
include(KramelitHomepage)
kramelit_homepage_error("${KRAMELIT_HOMEPAGE}" homepage_error)
if(NOT homepage_error STREQUAL "")
  message(FATAL_ERROR "KRAMELIT_HOMEPAGE '${KRAMELIT_HOMEPAGE}': ${homepage_error}")
endif()

# The program's identity on the desktop, in one place: the reverse-DNS id
# names the desktop file, the AppStream metainfo and the theme's icons, and
# the program hands it to Qt as the desktop file name, which is also the
# Wayland app id. Until the maker's own domain is known it lies under the
# reserved example.org; a packager sets the real one, as with the web page.
set(KRAMELIT_APP_ID "org.example.kramelit" CACHE STRING "Reverse-DNS id of the desktop file and metainfo")
if(NOT KRAMELIT_APP_ID MATCHES "^[a-z][a-z0-9]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
  message(FATAL_ERROR "KRAMELIT_APP_ID must be a reverse-DNS name such as org.example.kramelit; got '${KRAMELIT_APP_ID}'")
endif()
set(KRAMELIT_MAINTAINER "Крамелит developers <kramelit@example.org>" CACHE STRING "The package's maintainer, name <address>")
set(KRAMELIT_SCREENSHOT_URL "${KRAMELIT_HOMEPAGE}screenshot.png" CACHE STRING
  "Where software centres fetch docs/screenshot.png from")

# The sizes of the icon theme's icons: drawn by tools/artwork, compared by
# the asset tests, installed with the package.
set(KRAMELIT_THEME_ICON_SIZES 16 22 24 32 48 64 128 256)
# The sizes in the Windows program's icon (assets/app_icon_windows.ico),
# drawn from the same drawing: the shell's and the task bar's sizes at 100 %,
# 125 %, 150 % and 200 %, and Explorer's large views.
set(KRAMELIT_WINDOWS_ICON_SIZES 16 20 24 32 40 48 64 256)
# The sizes the window hands the desktop for its title bar, task bar and
# switcher (X11's _NET_WM_ICON), taken from the theme's drawings.
set(KRAMELIT_WINDOW_ICON_SIZES 16 32 48 64 128)
foreach(size IN LISTS KRAMELIT_WINDOW_ICON_SIZES)
  if(NOT size IN_LIST KRAMELIT_THEME_ICON_SIZES)
    message(FATAL_ERROR "the window's icon at ${size} pixels is not one of the theme's sizes")
  endif()
endforeach()
