// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Run once when the build is configured: accepts the web page's address
// only if QUrl, which the program hands the address to, takes it in strict
// mode and finds a host in it. A host that QUrl rejects (a label of more
// than 63 characters, say) would otherwise build fine and open nothing.

#include <QString>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QUrl url(QString::fromUtf8(argv[1]), QUrl::StrictMode);
  if (!url.isValid()) {
    std::printf("%s", url.errorString().toUtf8().constData());
    return 1;
  }
  if (url.host().isEmpty()) {
    std::printf("the address has no host");
    return 1;
  }
  return 0;
}
