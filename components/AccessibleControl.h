// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The objects a form's window holds for a screen reader, as far as they
// stand alone: what every one of them is, the text a reader spells out, and
// the object that reads one control as itself. AccessibleLayout puts them
// in order and adds the groups and the announcer.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

class ControlHost;
class TControl;

namespace accessibility {

// Tells a screen reader, if one listens.
void Send(QAccessibleInterface* iface, QAccessible::Event type);
// The box of the form's layout on the screen.
QRect OnScreen(ControlHost& form, const QRect& box);
// Whether the form's window is shown.
bool Shown(ControlHost& form);

// An object of a form's window that has no children of its own. What
// stands for a control or a group goes with it, so it is always valid.
class FormChildAccessible : public QAccessibleInterface {
 public:
  explicit FormChildAccessible(ControlHost& form) : form_(form) {}

  bool isValid() const override { return true; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  ControlHost& form_;
};

// Text that can be read but not edited or selected, by character, word or
// line: what a braille display shows and a reader spells out.
class ReadOnlyText : public QAccessibleTextInterface {
 public:
  virtual QString Content() const = 0;
  virtual QRect Box() const = 0;
  // Where the character at the offset is drawn, on the screen.
  virtual QRect CharacterBox(int offset) const = 0;

  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override { return int(Content().size()); }
  QRect characterRect(int offset) const override { return CharacterBox(offset); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override;
};

// The object that reads the control as itself, made when first asked for.
// It tells the reader of the control's changes, unless a group reads the
// control.
QAccessibleInterface* ControlObject(TControl* control);

}  // namespace accessibility
