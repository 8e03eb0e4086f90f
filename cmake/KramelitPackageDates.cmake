# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The release's date and history as the packages need them, read from the
# Debian changelog, which is their one source.

set(kramelit_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

set(kramelit_weekdays Thu Fri Sat Sun Mon Tue Wed)  # 1 January 1970 was a Thursday

# kramelit_changelog_epoch(<changelog> <variable>): the seconds since 1970
# of the newest entry's date, as dpkg takes SOURCE_DATE_EPOCH from it.
function(kramelit_changelog_epoch changelog out)
  file(STRINGS ${changelog} trailers ENCODING UTF-8 REGEX "^ -- ")
  list(GET trailers 0 trailer)
  kramelit_trailer_epoch("${trailer}" epoch)
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# kramelit_trailer_epoch(<line> <variable>): the seconds since 1970 of an
# entry's closing line, " -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000".
function(kramelit_trailer_epoch trailer out)
  if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "the changelog: cannot read the date of: ${trailer}")
  endif()
  set(d ${CMAKE_MATCH_1})
  list(FIND kramelit_months ${CMAKE_MATCH_2} m)
  set(y ${CMAKE_MATCH_3})
  math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  if(m LESS 0)
    message(FATAL_ERROR "the changelog: no such month in: ${trailer}")
  endif()
  # Days from 1 March of year 0, as the civil calendar counts them.
  math(EXPR m "${m} + 1")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
  else()
    math(EXPR m "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400 + ${seconds} - (${offset})")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# kramelit_rpm_changelog(<changelog> <output>): the Debian changelog in the
# form of an RPM package's %changelog section, newest entry first.
function(kramelit_rpm_changelog changelog output)
  file(STRINGS ${changelog} lines ENCODING UTF-8)
  set(text "")
  set(body "")
  set(version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\)")
      set(version ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  \\* (.*)")
      string(APPEND body "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)")
      string(APPEND body "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      set(who ${CMAKE_MATCH_1})
      set(day ${CMAKE_MATCH_2})
      set(month ${CMAKE_MATCH_3})
      set(year ${CMAKE_MATCH_4})
      kramelit_trailer_epoch("${line}" epoch)
      math(EXPR weekday "(${epoch} / 86400) % 7")
      list(GET kramelit_weekdays ${weekday} weekday)
      string(APPEND text "* ${weekday} ${month} ${day} ${year} ${who} - ${version}-1\n${body}\n")
      set(body "")
    endif()
  endforeach()
  string(STRIP "${text}" text)
  file(WRITE ${output} "${text}\n")
endfunction()
