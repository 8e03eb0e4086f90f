#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Packs the page's folder into its release zip, the same bytes from the same
# folder whenever and wherever it is built: the entries sorted by name,
# each dated EPOCH (seconds since 1970, UTC), files 644 and folders 755
# whatever the umask, no owner, no extra fields.
#
#   web/write-zip.py DIR ZIP TOP EPOCH     every entry is under TOP/
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: web/write-zip.py DIR ZIP TOP EPOCH")
    folder, archive, top, epoch = sys.argv[1:]
    # A zip's dates run from 1980 on, in two-second steps.
    when = time.gmtime(max(int(epoch), 315532800))[:6]
    names = []
    for at, dirs, files in os.walk(folder):
        rel = os.path.relpath(at, folder)
        for name in dirs + files:
            names.append(os.path.normpath(os.path.join(rel, name)))
    temporary = archive + ".part"
    with zipfile.ZipFile(temporary, "w") as out:
        for name in sorted(names, key=lambda n: n.split(os.sep)):
            path = os.path.join(folder, name)
            member = top + "/" + name.replace(os.sep, "/")
            if os.path.isdir(path):
                info = zipfile.ZipInfo(member + "/", when)
                info.create_system = 3  # Unix, whose modes these are
                info.external_attr = (0o40755 << 16) | 0x10
                out.writestr(info, b"")
                continue
            info = zipfile.ZipInfo(member, when)
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                out.writestr(info, f.read(), compresslevel=9)
    os.replace(temporary, archive)


if __name__ == "__main__":
    main()
