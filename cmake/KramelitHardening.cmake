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

# The hardening flags are the distribution's: what Debian's dpkg-buildflags
# gives a package built with hardening=+all (the flags that +all adds over
# -all, so that its optimisation, debug and path-mapping flags stay out of
# it). Where there is no dpkg-buildflags, or where it lacks one of our own
# list (an older dpkg than its compiler: bookworm's gives neither stack clash
# protection nor control-flow protection), that one comes from our list:
# stack protector, stack clash protection, control-flow protection, format
# checks, read-only relocations bound at start-up, and the fortified C
# library calls, which need the optimiser and so are left out of a build
# without it. A flag that the build's own flags (CXXFLAGS, LDFLAGS) or the
# compiler itself already set is not given again: a packager's
# -D_FORTIFY_SOURCE=3, or a compiler that defines _FORTIFY_SOURCE by
# itself, is not redefined. -DKRAMELIT_DPKG_BUILDFLAGS=OFF takes our list
# alone.
#
# -Wdate-time, a warning on __DATE__ and __TIME__ (which no two builds
# share), is always on, and the build and source folders are mapped to
# fixed names in the debug information and in __FILE__, so that the same
# sources built in two folders give the same program to the byte (its
# Build ID included); these too are not given twice.
#
# All of it is for the ELF programs of Linux; other targets (Windows, the
# browser) have linkers and C libraries of their own.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  function(kramelit_drop_comment target)
  endfunction()
  return()
endif()
include(CheckCXXCompilerFlag)

# kramelit_flag_key(<flag> <out>): what two flags that set the same thing
# share: -fno-stack-protector, -fstack-protector-strong -> stack-protector;
# -fcf-protection=full -> cf-protection; -D_FORTIFY_SOURCE=3 -> D_FORTIFY_SOURCE.
function(kramelit_flag_key flag out)
  if(flag MATCHES "^-[DU]([A-Za-z0-9_]+)")
    set(key "D${CMAKE_MATCH_1}")
  elseif(flag MATCHES "^-f(no-)?(stack-protector)")
    set(key "${CMAKE_MATCH_2}")
  elseif(flag MATCHES "^-f(no-)?([^=]+)")
    set(key "${CMAKE_MATCH_2}")
  else()
    set(key "${flag}")
  endif()
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# kramelit_dpkg_hardening(<variable> <out>): the flags of <variable> that
# dpkg-buildflags adds for hardening=+all, in its order.
function(kramelit_dpkg_hardening variable out)
  foreach(setting IN ITEMS +all -all)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${setting}
              ${KRAMELIT_DPKG_BUILDFLAGS} --get ${variable}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${KRAMELIT_DPKG_BUILDFLAGS} --get ${variable} failed")
    endif()
    separate_arguments(flags${setting} UNIX_COMMAND "${flags}")
  endforeach()
  set(added ${flags+all})
  if(flags-all)
    list(REMOVE_ITEM added ${flags-all})
  endif()
  set(${out} ${added} PARENT_SCOPE)
endfunction()

set(own_compile -fstack-protector-strong -fstack-clash-protection -fcf-protection
  -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2)
set(own_link -Wl,-z,relro -Wl,-z,now)
find_program(KRAMELIT_DPKG_BUILDFLAGS dpkg-buildflags)
set(compile "")
set(link "")
set(from_own "")
if(KRAMELIT_DPKG_BUILDFLAGS)
  kramelit_dpkg_hardening(CPPFLAGS cppflags)
  kramelit_dpkg_hardening(CXXFLAGS cxxflags)
  kramelit_dpkg_hardening(LDFLAGS link)
  set(compile ${cppflags} ${cxxflags})
endif()
# What is set already: the build's own flags, and the compiler's own
# definition of _FORTIFY_SOURCE when optimising.
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
separate_arguments(given UNIX_COMMAND
  "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${CMAKE_EXE_LINKER_FLAGS}")
set(given_keys "")
foreach(flag IN LISTS given)
  kramelit_flag_key("${flag}" key)
  list(APPEND given_keys "${key}")
endforeach()
separate_arguments(cxx_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${cxx_flags} -O2 -dM -E -x c++ /dev/null
  OUTPUT_VARIABLE predefined ERROR_QUIET)
if(predefined MATCHES "#define _FORTIFY_SOURCE ")
  list(APPEND given_keys D_FORTIFY_SOURCE)
endif()
set(compile_keys "")
foreach(flag IN LISTS compile)
  kramelit_flag_key("${flag}" key)
  list(APPEND compile_keys "${key}")
endforeach()
# Ours, where the distribution's lack them and the compiler takes them.
foreach(flag IN LISTS own_compile)
  kramelit_flag_key("${flag}" key)
  if(NOT key IN_LIST compile_keys)
    string(MAKE_C_IDENTIFIER "KRAMELIT_CXX_HAS${flag}" has)
    if(flag MATCHES "^-[DW]")
      set(${has} ON)
    else()
      check_cxx_compiler_flag(${flag} ${has})
    endif()
    if(${has})
      list(APPEND compile ${flag})
      list(APPEND compile_keys "${key}")
      list(APPEND from_own ${flag})
    endif()
  endif()
endforeach()
foreach(flag IN LISTS own_link)
  if(NOT flag IN_LIST link)
    list(APPEND link ${flag})
    list(APPEND from_own ${flag})
  endif()
endforeach()
# Each flag once, none that is set already, and no fortified calls
# without the optimiser.
set(hardening_compile "")
set(hardening_definitions "")
foreach(flag IN LISTS compile)
  kramelit_flag_key("${flag}" key)
  if(key IN_LIST given_keys OR flag IN_LIST hardening_compile)
    continue()
  endif()
  if(flag MATCHES "^-D(.*)")
    if(NOT key STREQUAL "D_FORTIFY_SOURCE" OR (NOT KRAMELIT_SANITIZE AND NOT build_type STREQUAL "DEBUG"))
      list(APPEND hardening_definitions "${CMAKE_MATCH_1}")
    endif()
  else()
    list(APPEND hardening_compile ${flag})
  endif()
endforeach()
set(hardening_link "")
foreach(flag IN LISTS link)
  if(NOT flag IN_LIST given AND NOT flag IN_LIST hardening_link)
    list(APPEND hardening_link ${flag})
  endif()
endforeach()
list(TRANSFORM hardening_definitions PREPEND -D OUTPUT_VARIABLE shown)
list(PREPEND shown ${hardening_compile})
list(APPEND shown ${hardening_link})
list(JOIN shown " " shown)
list(JOIN from_own " " from_own)
message(STATUS "Hardening: ${shown} (dpkg-buildflags: ${KRAMELIT_DPKG_BUILDFLAGS}; from our list: ${from_own})")

foreach(flag IN ITEMS -Wdate-time
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
  if(NOT flag IN_LIST given)
    list(APPEND hardening_compile ${flag})
  endif()
endforeach()
add_compile_options(${hardening_compile})
add_compile_definitions(${hardening_definitions})
add_link_options(${hardening_link})

# kramelit_drop_comment(<target>): removes the .comment section, where each
# compiler and start-up object names its version, from <target> once it is
# linked; nothing reads it, and it would tie the bytes to one compiler.
function(kramelit_drop_comment target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
