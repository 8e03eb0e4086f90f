// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Classes.h"
#include "components/Graphics.h"

#include <QAccessible>
#include <QColor>
#include <QPalette>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QAccessibleInterface;
class QPainter;
class QWidget;
class TControl;

enum TCursor { crDefault, crHandPoint };

// The objects a screen reader meets in a window, in the order it meets
// them. The screen reader's view (components/Accessibility.h) keeps them;
// its reading of the window asks the host for them through this.
class ReadingOrder {
 public:
  virtual int Count() const = 0;
  virtual QAccessibleInterface* At(int index) const = 0;
  virtual int IndexOf(const QAccessibleInterface* child) const = 0;
  // The object that reads the control, or nullptr if it is not read.
  virtual QAccessibleInterface* ObjectFor(TControl* control) const = 0;

 protected:
  ~ReadingOrder() = default;
};

// The window that controls are drawn on, as its controls and the screen
// reader's view of them (components/Accessibility.h) know it, and all that
// they know of it: the form is one. So the library's parts depend on each
// other one way only: the form on both, the screen reader's view on the
// controls, the controls on nothing of either.
class ControlHost : public TComponent {
 public:
  using TComponent::TComponent;

  // The widget the controls paint on: its style draws their faces.
  virtual QWidget* HostWidget() = 0;
  // The colour of the canvas behind the controls.
  virtual QColor Color() const = 0;
  // The width of the canvas in the layout's pixels: nothing of a control
  // beyond it shows.
  virtual int ClientWidth() const = 0;
  // A new control's font starts as a copy of this one.
  virtual TFont& Font() = 0;
  // The host's palette with the given text colour, one for each colour,
  // for the faces that the style draws.
  virtual QPalette ButtonPalette(const QColor& text) const = 0;
  // In creation order, which is painting order.
  virtual const std::vector<TControl*>& Controls() const = 0;
  // The control under the mouse, or nullptr.
  virtual TControl* HotControl() const = 0;
  // What a screen reader meets in the window, and in which order.
  virtual ReadingOrder& Accessibility() = 0;
  // The control that Space and Enter press, or nullptr.
  virtual TControl* FocusedControl() const = 0;
  // Whether the focus is drawn: only once the keyboard has been used.
  virtual bool FocusShown() const = 0;

  // A new control goes on top of the others, and a control that goes takes
  // its box off the canvas.
  virtual void AddControl(TControl* control) = 0;
  virtual void RemoveControl(TControl* control) = 0;
  virtual void InvalidateRect(const QRect& box) = 0;
  // True while the window is being built, until its creation handler has
  // run: nothing has been shown, so what a control measures of itself can
  // wait until it is read, by which time it may have changed again.
  virtual bool Loading() const = 0;
  // The control's pointer or visibility changed; the form shows the right
  // pointer if the mouse is over it.
  virtual void ControlChangedCursor(TControl* control) = 0;
  // Where a box of the layout shows on the host's widget, rounded outwards,
  // and which point of the layout a point of the widget is: one and the same
  // unless the window is shown scaled down to fit its screen.
  virtual QRect LayoutToWidget(const QRect& box) const { return box; }
  virtual QPoint WidgetToLayout(QPointF pos) const { return pos.toPoint(); }
};

// The one object that reads a control to a screen reader: the control's own
// object, or a group that reads it as part of something larger. It hears
// of each change that a reader would want to know of.
class AccessibleObserver {
 public:
  virtual void ControlChanged(TControl& control, QAccessible::Event what) = 0;

 protected:
  ~AccessibleObserver() = default;
};

// A control is a box on its form's one canvas, without a native window of
// its own. The form paints its controls in creation order and gives the
// mouse to the last one whose box holds the pointer.
class TControl : public TComponent {
 public:
  explicit TControl(ControlHost* owner);
  ~TControl() override;

  int Left() const { return box_.left(); }
  void SetLeft(int left) { MoveTo({left, Top()}); }
  int Top() const { return box_.top(); }
  void SetTop(int top) { MoveTo({Left(), top}); }
  int Width() const { return Box().width(); }
  int Height() const { return Box().height(); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // Repaints the old box and the new one, nothing else.
  void SetBounds(int left, int top, int width, int height);
  // In form client coordinates.
  QRect BoundsRect() const { return Box(); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  TNotifyEvent OnClick;
  // Runs OnClick, as a click with the mouse does, and then whatever was
  // added to follow every click.
  void Click();
  // Runs after OnClick on every click from then on, whatever OnClick is set
  // to later: for what the window says about a click's outcome.
  void AddAfterClick(std::function<void()> then);

  ControlHost& Host() const { return *host_; }
  // Repaints this control's box and whatever overlaps it.
  void Invalidate();

  // Called by the form. Paint in form coordinates; the painter is clipped
  // to the box. A left press and a left release inside the box make a
  // click. The control that took the press gets the moves and the release,
  // wherever the pointer goes.
  virtual void Paint(QPainter& p) = 0;
  virtual void MouseDown(Qt::MouseButton button, QPoint pos);
  virtual void MouseMove(QPoint pos);
  virtual void MouseUp(Qt::MouseButton button, QPoint pos);
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  bool MouseIsDown() const { return clicking_; }

  // Whether Tab stops at the control: whatever can be pressed can.
  virtual bool TabStop() const { return HasPressAction(); }
  bool Focused() const;
  // Focused, and the focus is drawn: a control that draws its focus looks
  // at this, so that the mouse alone never shows it.
  bool ShowsFocus() const;
  // Called by the form when the control gains or loses the focus, or the
  // focus starts to be drawn.
  void FocusChanged();

  // What a screen reader needs of the control.
  // What it says for the control; empty means the text the control shows.
  QString AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const QString& name);
  // The name, or the text shown where no name is set.
  QString AccessibleText() const;
  // What the control does, which a screen reader says after its name.
  QString AccessibleDescription() const;
  void SetAccessibleDescription(const QString& description);
  // A description made each time it is read, for one that changes by
  // itself, as a clock's time does: nobody is told of its changes, which
  // would have a screen reader speak every second; a reader hears it new
  // whenever the control gains the focus.
  void SetAccessibleDescription(std::function<QString()> describe);
  // NoRole keeps it out of the accessibility tree (pure decoration).
  virtual QAccessible::Role AccessibleRole() const;
  virtual bool HasPressAction() const { return false; }
  // A control that stands for one of several choices, as a mode button
  // does, is checked while its choice holds; nullopt: no such control.
  std::optional<bool> AccessibleChecked() const { return checked_; }
  void SetAccessibleChecked(std::optional<bool> checked);
  // The text the control shows, read where it has no name of its own and
  // by a reader that reads it character by character.
  virtual QString ShownText() const { return {}; }
  // Where the shown text's character at `index` is drawn, in form
  // coordinates: the box a reader shows the character in and finds words
  // by. The whole control where it draws no text of its own.
  virtual QRect CharacterBox(int index) const;
  // Qt's id of the object that reads the control as itself, 0 while none
  // has been made. The control deletes that object when it goes, so it
  // never outlives the control.
  QAccessible::Id AccessibleId() const { return accessibleId_; }
  void SetAccessibleId(QAccessible::Id id) { accessibleId_ = id; }
  // Who is told of the changes; nullptr: nobody reads the control.
  AccessibleObserver* Observer() const { return observer_; }
  void SetObserver(AccessibleObserver* observer) { observer_ = observer; }

 protected:
  // For a control whose size follows what it shows: SizeToContent works
  // the size out when it is next read, not now. Moving the control leaves
  // it to be worked out still.
  void SizeLater() { sizeLater_ = true; }
  virtual void SizeToContent() {}

  // Tells whoever reads the control that what it reads has changed.
  void NotifyAccessible(QAccessible::Event what);
  void NotifyAccessibleNameChanged() { NotifyAccessible(QAccessible::NameChanged); }

 private:
  const QRect& Box() const {
    if (sizeLater_) SizeNow();
    return box_;
  }
  void SizeNow() const;
  void MoveTo(QPoint corner);
  void Place(const QRect& box);

  ControlHost* host_;
  QRect box_;
  mutable bool sizeLater_ = false;
  bool visible_ = true;
  TCursor cursor_ = crDefault;
  QString accessibleName_;
  QString accessibleDescription_;
  std::function<QString()> describe_;
  AccessibleObserver* observer_ = nullptr;
  bool clicking_ = false;
  QAccessible::Id accessibleId_ = 0;
  std::optional<bool> checked_;
  std::vector<std::function<void()>> afterClick_;
};
