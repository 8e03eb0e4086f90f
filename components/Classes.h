// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <vector>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
// A key that types nothing, by its virtual key code (vkF1 …).
using TKeyEvent = std::function<void(TObject* Sender, unsigned short& Key)>;

// The virtual key codes of the function keys: F1 is vkF1, F12 vkF1 + 11.
inline constexpr unsigned short vkF1 = 0x70;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A component belongs to its owner for its whole life: the owner deletes the
// components it still holds when it goes, the last created first, so a
// component never outlives the one it was created for.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  QString Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }
  const std::vector<TComponent*>& Components() const { return components_; }

 protected:
  void DestroyComponents();

 private:
  TComponent* owner_;
  QString name_;
  std::vector<TComponent*> components_;
};
