# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the portable folder from the build's install rules, zips it, and
# builds the installer from the same folder; prints both sizes. With a
# certificate in <signing.cmake> it signs the program before it goes into
# the zip and the installer, and then the installer; signing.txt says
# whether and how long signing took.
#   cmake -DBUILD=<build> -DOUT=<folder> -DVERSION=<x.y.z> -DPUBLISHER=<name>
#         -DHOMEPAGE=<url> -DNSI=<kramelit.nsi> -DMAKENSIS=<makensis> -DSTRIP=<strip>
#         -DSIGNING=<signing.cmake> -DSIGN=<packaging/windows/sign> -P package.cmake
foreach(var IN ITEMS BUILD OUT VERSION PUBLISHER HOMEPAGE NSI MAKENSIS STRIP SIGNING SIGN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "package.cmake: -D${var}=... is missing")
  endif()
endforeach()

# SIGN_PFX, SIGN_PASSWORD_FILE and SIGN_TIMESTAMP, each empty or a value
# that holds any character: always quoted below.
include(${SIGNING})

set(stage ${OUT}/stage)
set(folder Kramelit)
set(base kramelit-${VERSION}-windows-x64)
# Nothing of an earlier run stays to be taken for this one's, signed or not.
file(REMOVE ${OUT}/${base}.zip ${OUT}/${base}-setup.exe ${OUT}/signing.txt)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage}/${folder} --strip
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing into ${stage}/${folder} failed")
endif()

# The DLLs come with their symbols (MinGW's runtime with its debugging
# information); a school PC needs none of it.
file(GLOB_RECURSE binaries ${stage}/${folder}/*.dll ${stage}/${folder}/*.exe)
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${STRIP} --strip-unneeded ${binary} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "stripping ${binary} failed")
  endif()
endforeach()

# sign(<unsigned> <signed> <name>) signs a copy, or fails the build; the
# seconds it took go into signing_times, after <name>.
set(signing_times "")
function(sign unsigned signed name)
  # An empty timestamp address is none.
  execute_process(COMMAND "${SIGN}" --pfx "${SIGN_PFX}" --password-file "${SIGN_PASSWORD_FILE}"
      --timestamp "${SIGN_TIMESTAMP}" --description Крамелит --url "${HOMEPAGE}"
      "${unsigned}" "${signed}"
    OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # The zip is made before the installer is signed: it goes too, so
    # that a failed build leaves no package at all.
    file(REMOVE ${OUT}/${base}.zip ${OUT}/${base}-setup.unsigned.exe)
    message(FATAL_ERROR "signing ${unsigned} with ${SIGN_PFX} failed: no package is made")
  endif()
  list(APPEND signing_times "${name} ${seconds} s")
  set(signing_times "${signing_times}" PARENT_SCOPE)
endfunction()

# The program is signed before it is packed, so that the copy a school
# unpacks or installs carries the signature too.
if(NOT SIGN_PFX STREQUAL "")
  sign(${stage}/${folder}/kramelit.exe ${OUT}/kramelit.signed.exe kramelit.exe)
  file(RENAME ${OUT}/kramelit.signed.exe ${stage}/${folder}/kramelit.exe)
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage}/${folder} ${stage}/${folder}/*)
list(SORT files)

# The zip: one folder, Kramelit, to unpack anywhere. Dated like the
# sources' last change, so the same sources give the same bytes.
file(REMOVE ${OUT}/${base}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${base}.zip --format=zip --mtime=2026-01-01
  ${folder} WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zipping ${stage}/${folder} failed")
endif()

# The installer's two lists: every file in, every file and then every
# folder (the deepest first) out.
set(install_nsh "")
set(uninstall_nsh "")
set(dirs "")
set(current_dir "-")
foreach(file IN LISTS files)
  get_filename_component(dir ${file} DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  string(REPLACE "/" "\\" windows_dir "${dir}")
  if(NOT dir STREQUAL current_dir)
    set(current_dir "${dir}")
    if(dir STREQUAL "")
      string(APPEND install_nsh "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install_nsh "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
      # Each folder and the folders it lies in.
      set(d "${dir}")
      while(NOT d STREQUAL "")
        list(APPEND dirs "${d}")
        get_filename_component(d "${d}" DIRECTORY)
      endwhile()
    endif()
  endif()
  string(APPEND install_nsh "File \"${stage}/${folder}/${file}\"\n")
  string(APPEND uninstall_nsh "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
list(REMOVE_DUPLICATES dirs)
list(SORT dirs)
list(REVERSE dirs)
foreach(dir IN LISTS dirs)
  string(REPLACE "/" "\\" windows_dir "${dir}")
  string(APPEND uninstall_nsh "RMDir \"$INSTDIR\\${windows_dir}\"\n")
endforeach()
file(WRITE ${OUT}/files-install.nsh "${install_nsh}")
file(WRITE ${OUT}/files-uninstall.nsh "${uninstall_nsh}")

# Unsigned, the installer is written where it belongs; to be signed, beside
# it first, so that a signing that fails leaves no installer.
if(SIGN_PFX STREQUAL "")
  set(setup ${OUT}/${base}-setup.exe)
else()
  set(setup ${OUT}/${base}-setup.unsigned.exe)
  file(REMOVE ${setup})
endif()
execute_process(COMMAND ${MAKENSIS} -INPUTCHARSET UTF8 -V2
  -DOUTFILE=${setup} -DVERSION=${VERSION} -DPUBLISHER=${PUBLISHER}
  -DHOMEPAGE=${HOMEPAGE} -DSTAGE=${stage}/${folder}
  -DFILES_INSTALL=${OUT}/files-install.nsh -DFILES_UNINSTALL=${OUT}/files-uninstall.nsh
  ${NSI} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()
if(SIGN_PFX STREQUAL "")
  file(WRITE ${OUT}/signing.txt "not signed: KRAMELIT_SIGN_PFX names no certificate\n")
else()
  sign(${setup} ${OUT}/${base}-setup.exe ${base}-setup.exe)
  file(REMOVE ${setup})
  list(JOIN signing_times ", " times)
  file(WRITE ${OUT}/signing.txt "signed with ${SIGN_PFX}: ${times}\n")
endif()

file(WRITE ${OUT}/files.txt "")
foreach(file IN LISTS files)
  file(SIZE ${stage}/${folder}/${file} size)
  file(APPEND ${OUT}/files.txt "${size}\t${folder}/${file}\n")
endforeach()
file(WRITE ${OUT}/sizes.txt "")
foreach(package IN ITEMS ${base}.zip ${base}-setup.exe)
  file(SIZE ${OUT}/${package} size)
  math(EXPR kib "(${size} + 1023) / 1024")
  file(APPEND ${OUT}/sizes.txt "${OUT}/${package}: ${kib} KiB\n")
endforeach()
