// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/linux/QtMessages.h"

#include "components/StartWords.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace desktop::detail {
namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

struct MessageHold {
  std::mutex mutex;
  bool holding = false;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};

MessageHold& Hold() {
  static MessageHold hold;
  return hold;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  MessageHold& hold = Hold();
  std::unique_lock lock(hold.mutex);
  if (type == QtFatalMsg) {
    // The last complaint of a platform says why; Qt's own page would
    // advise reinstalling.
    std::string why = Said(start_words::kNoPlatform);
    for (auto it = hold.held.rbegin(); it != hold.held.rend(); ++it)
      if (it->type == QtWarningMsg || it->type == QtCriticalMsg) {
        why = it->text.simplified().toStdString();
        break;
      }
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(),
                 Said(start_words::kCannotOpen, {why}).c_str());
    std::fflush(stderr);
    _exit(1);
  }
  if (!hold.holding) {
    lock.unlock();
    if (hold.previous) hold.previous(type, context, text);
    return;
  }
  hold.held.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

void StartHolding() {
  MessageHold& hold = Hold();
  std::lock_guard lock(hold.mutex);
  if (hold.holding) return;
  hold.holding = true;
  hold.previous = qInstallMessageHandler(HoldMessage);
}

void DropHeld() {
  MessageHold& hold = Hold();
  std::lock_guard lock(hold.mutex);
  hold.held.clear();
}

void StopHolding(bool say) {
  MessageHold& hold = Hold();
  std::vector<HeldMessage> held;
  {
    std::lock_guard lock(hold.mutex);
    if (!hold.holding) return;
    hold.holding = false;
    qInstallMessageHandler(hold.previous);
    held.swap(hold.held);
  }
  if (!say) return;
  for (const HeldMessage& m : held) {
    const QMessageLogger logger(nullptr, 0, nullptr, m.category.constData());
    switch (m.type) {
      case QtDebugMsg: logger.debug("%s", qUtf8Printable(m.text)); break;
      case QtInfoMsg: logger.info("%s", qUtf8Printable(m.text)); break;
      case QtWarningMsg: logger.warning("%s", qUtf8Printable(m.text)); break;
      default: logger.critical("%s", qUtf8Printable(m.text)); break;
    }
  }
}

}  // namespace desktop::detail
