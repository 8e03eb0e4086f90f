// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

// Stands in for the desktop's browser while it lives: every address of its
// scheme that the program asks the desktop to open is kept here instead.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  explicit UrlCatcher(const QString& scheme);
  ~UrlCatcher() override;

  std::vector<QUrl> opened;

 public slots:
  // Called by name by the desktop's URL handling.
  void open(const QUrl& url);

 private:
  QString scheme_;
};
