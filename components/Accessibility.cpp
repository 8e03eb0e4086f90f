#include "components/Accessibility.h"

#include "components/Controls.h"
#include "components/Forms.h"

#include <QWindow>

#include <algorithm>

QWindow* ControlAccessible::window() const {
  return control_ ? control_->Form()->windowHandle() : nullptr;
}

QAccessibleInterface* ControlAccessible::parent() const {
  return control_ ? QAccessible::queryAccessibleInterface(control_->Form()) : nullptr;
}

QString ControlAccessible::text(QAccessible::Text t) const {
  if (!control_ || t != QAccessible::Name) return {};
  return control_->AccessibleText();
}

QRect ControlAccessible::rect() const {
  if (!control_) return {};
  const QRect box = control_->BoundsRect();
  return QRect(control_->Form()->mapToGlobal(box.topLeft()), box.size());
}

QAccessible::Role ControlAccessible::role() const {
  return control_ ? control_->AccessibleRole() : QAccessible::NoRole;
}

QAccessible::State ControlAccessible::state() const {
  QAccessible::State state;
  if (!control_) return state;
  state.invisible = !control_->Visible() || !control_->Form()->isVisible();
  state.pressed = control_->MouseIsDown();
  state.hotTracked = control_->Form()->HotControl() == control_;
  return state;
}

void* ControlAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ActionInterface && control_ && control_->HasPressAction())
    return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList ControlAccessible::actionNames() const {
  if (!control_ || !control_->HasPressAction()) return {};
  return {pressAction()};
}

void ControlAccessible::doAction(const QString& actionName) {
  if (control_ && control_->HasPressAction() && actionName == pressAction()) control_->Click();
}

FormAccessible::FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

TForm* FormAccessible::form() const { return static_cast<TForm*>(widget()); }

std::vector<TControl*> FormAccessible::Exposed() const {
  std::vector<TControl*> exposed;
  for (TControl* control : form()->Controls())
    if (control->AccessibleRole() != QAccessible::NoRole) exposed.push_back(control);
  return exposed;
}

int FormAccessible::childCount() const { return int(Exposed().size()); }

QAccessibleInterface* FormAccessible::child(int index) const {
  const auto exposed = Exposed();
  if (index < 0 || index >= int(exposed.size())) return nullptr;
  return exposed[size_t(index)]->AccessibleInterface();
}

int FormAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto exposed = Exposed();
  for (size_t i = 0; i < exposed.size(); ++i)
    if (exposed[i]->accessibleId_ &&
        QAccessible::accessibleInterface(exposed[i]->accessibleId_) == child)
      return int(i);
  return -1;
}

QAccessibleInterface* FormAccessible::childAt(int x, int y) const {
  TControl* control = form()->ControlAt(form()->mapFromGlobal(QPoint(x, y)));
  if (!control || control->AccessibleRole() == QAccessible::NoRole) return nullptr;
  return control->AccessibleInterface();
}

namespace {

QAccessibleInterface* FormFactory(const QString&, QObject* object) {
  if (auto* form = dynamic_cast<TForm*>(object)) return new FormAccessible(form);
  return nullptr;
}

}  // namespace

void InstallFormAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(FormFactory);
    return true;
  }();
  (void)installed;
}
