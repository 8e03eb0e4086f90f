# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# kramelit_add_gtest(<name> SOURCES <files...> LIBS <targets...> [QT])
# Builds one GoogleTest program and registers its tests with CTest.
# QT gives it the Qt test main (tests/support), which makes the QApplication,
# and runs it on Qt's offscreen platform, so no display is needed.
function(kramelit_add_gtest name)
  cmake_parse_arguments(ARG "QT" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  # PLATFORM: another value for QT_QPA_PLATFORM, such as the offscreen
  # platform with a screen configuration of its own.
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  set(env "")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE kramelit_test_qt_main)
    list(APPEND env "QT_QPA_PLATFORM=${ARG_PLATFORM}" "QT_QPA_FONTDIR=/usr/share/fonts")
    # CTest lists the tests by running the program before any test runs;
    # that listing needs the offscreen platform as much as the tests do.
    # Built for another system, the program runs through the build's
    # emulator (Wine), which keeps QT_ variables from it: the test main
    # sets the platform itself.
    if(NOT CMAKE_CROSSCOMPILING)
      set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=${ARG_PLATFORM})
    endif()
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(properties ENVIRONMENT "${env}")
  if(ARG_QT AND WIN32)
    # On Windows the Qt tests open real windows and move the real pointer,
    # so they take turns with the screen.
    list(APPEND properties RESOURCE_LOCK windows_desktop)
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Built for another system, every test runs under its emulator, Wine
    # (see kramelit_drives_desktop).
    list(APPEND properties LABELS desktop)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# kramelit_drives_desktop(<regex>)
# Labels `desktop` every test of the calling folder whose name matches: the
# tests that drive a window manager, a compositor, Wine or a screen reader
# that is not ours. Their own races on a loaded machine (a server that turns
# a client away, a compositor that resizes the window mid-check) are not the
# program's, so the suite runs each such test once more when it fails and
# names it in its summary; every other test runs once, and one failure fails
# it. Call it at the end of the folder's list, once its tests exist.
function(kramelit_drives_desktop pattern)
  get_property(tests DIRECTORY PROPERTY TESTS)
  set(matched "")
  foreach(test IN LISTS tests)
    if(test MATCHES "${pattern}")
      list(APPEND matched ${test})
    endif()
  endforeach()
  if(NOT matched)
    message(FATAL_ERROR "kramelit_drives_desktop: no test in ${CMAKE_CURRENT_SOURCE_DIR} matches ${pattern}")
  endif()
  set_tests_properties(${matched} PROPERTIES LABELS desktop)
endfunction()
