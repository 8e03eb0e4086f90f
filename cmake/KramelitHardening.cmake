# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Qt's resource compiler stamps every file it compiles in with the file's
# modification time, which a fresh clone sets to the moment of cloning; it
# takes the release's date, the changelog's, instead.
include(KramelitPackageDates)
kramelit_changelog_epoch(${PROJECT_SOURCE_DIR}/packaging/changelog.in KRAMELIT_RELEASE_EPOCH)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
  "${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=${KRAMELIT_RELEASE_EPOCH}")

# The flags Debian's dpkg-buildflags gives a package, with the immediate
# binding of its hardening=+all: stack protector, format checks, a warning
# on __DATE__ and __TIME__ (which no two builds share), read-only
# relocations bound at start-up, and the fortified C library calls, which
# need the optimiser and so are left out of a build without it.
#
# The build and source folders are mapped to fixed names in the debug
# information and in __FILE__, so that the same sources built in two
# folders give the same program to the byte (its Build ID included).
#
# All of it is for the ELF programs of Linux; other targets (Windows, the
# browser) have linkers and C libraries of their own.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  function(kramelit_drop_comment target)
  endfunction()
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(NOT KRAMELIT_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(_FORTIFY_SOURCE=2)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)

# kramelit_drop_comment(<target>): removes the .comment section, where each
# compiler and start-up object names its version, from <target> once it is
# linked; nothing reads it, and it would tie the bytes to one compiler.
function(kramelit_drop_comment target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
