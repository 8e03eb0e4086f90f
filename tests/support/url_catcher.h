// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Stands in for the desktop's web browser: while it lives, every address of
// its scheme that the program hands to QDesktopServices is kept here, and no
// browser starts.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  explicit UrlCatcher(const QString& scheme);
  ~UrlCatcher() override;

  const QList<QUrl>& Opened() const { return opened_; }

 public slots:
  // Named by QDesktopServices::setUrlHandler.
  void open(const QUrl& url) { opened_.push_back(url); }

 private:
  QString scheme_;
  QList<QUrl> opened_;
};
