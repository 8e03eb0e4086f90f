#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>

class TControl;
class TForm;

// A control as a screen reader sees it: a child of its form's accessible
// window, with the control's role, name and box, and for what can be
// clicked a press action that clicks it.
class ControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit ControlAccessible(TControl* control) : control_(control) {}

  bool isValid() const override { return control_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TControl* control_;
};

// The form's window, whose children are its controls rather than widgets.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(TForm* form);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

 private:
  std::vector<TControl*> Exposed() const;
  TForm* form() const;
};

// Makes Qt's accessibility ask us for the interface of every form.
void InstallFormAccessibility();
