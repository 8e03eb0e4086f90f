// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/AccessibleControl.h"

#include "components/Controls.h"

#include <QAccessibleActionInterface>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace accessibility {

// Turns one control into the object that Qt's accessibility queries, and passes the control's
// changes on as Qt events. Names, boxes and states are read from the control at each query, so
// this code keeps no copy that could go stale. ControlObject makes the object once and stores its
// id in the control; the object takes the control's observer slot if that is free, and from then
// on the control's notifications reach ControlChanged, which sends them on. Boxes go from layout
// to widget to screen coordinates in OnScreen.
void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

QRect OnScreen(ControlHost& form, const QRect& box) {
  // The size is scaled here along with the corner, so only the corner still has to be mapped to
  // the screen.
  const QRect shown = form.LayoutToWidget(box);
  return QRect(form.HostWidget()->mapToGlobal(shown.topLeft()), shown.size());
}

bool Shown(ControlHost& form) { return form.HostWidget()->isVisible(); }

QWindow* FormChildAccessible::window() const { return form_.HostWidget()->windowHandle(); }

QAccessibleInterface* FormChildAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(form_.HostWidget());
}

QString ReadOnlyText::text(int startOffset, int endOffset) const {
  const QString content = Content();
  // Offsets out of range are clamped, and a negative end means the end of the text. With "12:30",
  // text(3, -1) gives "30" and text(-2, 2) gives "12". text(4, 3) gives nothing: its length of -1
  // is raised to 0, as mid would take -1 for all the rest.
  startOffset = std::clamp(startOffset, 0, int(content.size()));
  endOffset = endOffset < 0 ? int(content.size()) : std::clamp(endOffset, 0, int(content.size()));
  return content.mid(startOffset, std::max(0, endOffset - startOffset));
}

QString ReadOnlyText::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

namespace {

// A control as a screen reader sees it.
class ControlAccessible : public FormChildAccessible,
                          public QAccessibleActionInterface,
                          public ReadOnlyText,
                          public AccessibleObserver {
 public:
  explicit ControlAccessible(TControl* control)
      : FormChildAccessible(control->Host()), control_(control) {
    // Whoever observes first keeps the slot: if a group already reads the control, this object
    // answers queries but hears no changes.
    if (!control_->Observer()) control_->SetObserver(this);
  }
  ~ControlAccessible() override {
    // The slot may belong to another observer, which must keep it. If it is this object's, leaving
    // it set would have the control call a destroyed object.
    if (control_->Observer() == this) control_->SetObserver(nullptr);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return control_->AccessibleText();
    if (t == QAccessible::Description) return control_->AccessibleDescription();
    return {};
  }
  QRect rect() const override { return OnScreen(form_, control_->BoundsRect()); }
  QAccessible::Role role() const override { return control_->AccessibleRole(); }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !control_->Visible() || !Shown(form_);
    state.pressed = control_->MouseIsDown();
    state.hotTracked = form_.HotControl() == control_;
    state.focusable = control_->TabStop();
    state.focused = control_->Focused() && form_.HostWidget()->hasFocus();
    // Tests whether there is a value, not what it is: false still makes the control checkable,
    // nullopt leaves both flags unset.
    if (const std::optional<bool> checked = control_->AccessibleChecked()) {
      state.checkable = true;
      state.checked = *checked;
    }
    return state;
  }
  // Each base of this class sits at its own address, and a void pointer forgets its type, so the
  // cast to the exact interface has to happen here.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface && control_->HasPressAction())
      return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface && control_->AccessibleRole() == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }
  QString Content() const override { return control_->ShownText(); }
  QRect Box() const override { return rect(); }
  QRect CharacterBox(int offset) const override {
    return OnScreen(form_, control_->CharacterBox(offset));
  }

  QStringList actionNames() const override {
    if (!control_->HasPressAction()) return {};
    return {pressAction()};
  }
  void doAction(const QString& actionName) override {
    if (control_->HasPressAction() && actionName == pressAction()) control_->Click();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  void ControlChanged(TControl& control, QAccessible::Event what) override {
    // Keeps the event in step with state(), which reports no focus while the widget itself lacks
    // the keyboard.
    if (what == QAccessible::Focus && !(control.Focused() && form_.HostWidget()->hasFocus()))
      return;
    if (what != QAccessible::StateChanged) {
      Send(this, what);
      return;
    }
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    // These flags name what may have changed, not the new values, which the reader gets from
    // state(). The control doesn't say which it was, so focused is always among them.
    changed.focused = true;
    changed.checked = control.AccessibleChecked().has_value();
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }

 private:
  TControl* control_;
};

}  // namespace

QAccessibleInterface* ControlObject(TControl* control) {
  if (!control->AccessibleId()) {
    // Qt's cache owns the object from here; the control takes it back out
    // when it goes.
    control->SetAccessibleId(
        QAccessible::registerAccessibleInterface(new ControlAccessible(control)));
  }
  return QAccessible::accessibleInterface(control->AccessibleId());
}

}  // namespace accessibility
