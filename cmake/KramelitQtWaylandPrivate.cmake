# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# kramelit_qtwayland_private(<target>)
# Gives <target> the private headers of Qt's Wayland client that a
# decoration plugin is built on (the decoration's and the plugin's base
# classes), of the very version of Qt Wayland it links: private classes may
# change in any release. Where Qt installed them (Debian 13's
# qt6-wayland-private-dev) they are taken from there. Debian 12 packages
# none: they come from Debian's source of the installed library, fetched
# once into the build folder (scripts/debian-source, from the archives the
# machine installs from), and only those two headers are kept.
function(kramelit_qtwayland_private target)
  set(version ${Qt6WaylandClient_VERSION})
  set(installed "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}/QtWaylandClient/${version}")
  if(EXISTS "${installed}/QtWaylandClient/private/qwaylandabstractdecoration_p.h")
    target_link_libraries(${target} PRIVATE Qt6::WaylandClientPrivate)
    return()
  endif()

  set(dir "${CMAKE_BINARY_DIR}/qtwayland-private")
  set(headers qwaylandabstractdecoration_p.h qwaylanddecorationplugin_p.h)
  # Which Debian package holds the library the program links, and its source.
  get_target_property(library Qt6::WaylandClient IMPORTED_LOCATION_NONE)
  if(NOT library)
    get_target_property(library Qt6::WaylandClient LOCATION)
  endif()
  file(REAL_PATH "${library}" library)
  find_program(DPKG_QUERY dpkg-query)
  set(hint "or configure with -DKRAMELIT_WAYLAND_TITLE_BAR=OFF to build the program with Qt's own title bar")
  if(NOT DPKG_QUERY)
    message(FATAL_ERROR "Qt's Wayland client has no private headers installed, and without dpkg "
                        "their source cannot be found: install them (${installed}), ${hint}")
  endif()
  execute_process(COMMAND ${DPKG_QUERY} -S "${library}"
                  OUTPUT_VARIABLE owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  execute_process(COMMAND ${DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}" "${owner}"
                  OUTPUT_VARIABLE source ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT source MATCHES "^([^ ]+) (([0-9]+:)?([^-+ ]+)[^ ]*)$")
    message(FATAL_ERROR "no Debian package owns ${library} ('${owner}'): ${hint}")
  endif()
  set(source_package ${CMAKE_MATCH_1})
  set(source_version ${CMAKE_MATCH_2})
  if(NOT CMAKE_MATCH_4 STREQUAL version)
    message(FATAL_ERROR "${library} comes from ${source}, not Qt Wayland ${version}: ${hint}")
  endif()

  set(stamp "${dir}/source")
  set(have "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" have)
  endif()
  if(NOT have STREQUAL "${source_package} ${source_version}")
    message(STATUS "Fetching the private headers of ${source_package} ${source_version}")
    set(scratch "${CMAKE_BINARY_DIR}/qtwayland-source")
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/debian-source"
                            ${source_package} ${source_version} "${scratch}"
                    OUTPUT_VARIABLE unpacked ERROR_VARIABLE error RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not fetch Debian's source of ${source_package} ${source_version} "
                          "for its private headers: ${error}; ${hint}")
    endif()
    file(REMOVE_RECURSE "${dir}")
    foreach(header IN LISTS headers)
      if(NOT EXISTS "${unpacked}/src/client/${header}")
        message(FATAL_ERROR "${source_package} ${source_version} has no src/client/${header}")
      endif()
      file(COPY "${unpacked}/src/client/${header}" DESTINATION "${dir}/QtWaylandClient/private")
    endforeach()
    file(REMOVE_RECURSE "${scratch}")
    file(WRITE "${stamp}" "${source_package} ${source_version}")
  endif()
  target_include_directories(${target} SYSTEM PRIVATE "${dir}")
  target_link_libraries(${target} PRIVATE Qt6::WaylandClient Qt6::GuiPrivate Qt6::CorePrivate)
endfunction()
