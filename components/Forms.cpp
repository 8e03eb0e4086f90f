// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Forms.h"

#include "components/Accessibility.h"
#include "components/Desktop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

TApplication* Application = nullptr;

TForm::TForm()
    : QWidget(nullptr),
      TComponent(nullptr),
      accessibility_(std::make_unique<AccessibleLayout>(*this)) {
  InstallFormAccessibility();
  // The form paints every pixel of its client area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Every colour of the window is the layout's; a dark desktop theme must
  // not reach the faces and bevels that the style draws.
  setPalette(desktop::FixedPalette());
}

TForm::~TForm() {
  destroying_ = true;
  hot_ = captured_ = nullptr;
  // The layout's groups read the controls; they go first.
  accessibility_.reset();
  DestroyComponents();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  const bool wasVisible = isVisible();
  if (style == bsDialog) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    desktop::FixWindowSize(this, size());
  } else {
    setWindowFlags(Qt::Window);
    desktop::FreeWindowSize(this);
  }
  // Changing the flags hides a shown window.
  if (wasVisible) show();
}

void TForm::SetClientSize(int width, int height) {
  if (borderStyle_ == bsDialog)
    desktop::FixWindowSize(this, QSize(width, height));
  else
    resize(width, height);
}

bool TForm::event(QEvent* event) {
  // Qt writes the title again whenever it maps the window.
  if (event->type() == QEvent::Show) desktop::SetNativeWindowTitle(this, windowTitle());
  return QWidget::event(event);
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange)
    desktop::SetNativeWindowTitle(this, windowTitle());
}

void TForm::SetColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void TForm::SetFormVisible(bool visible) {
  formVisible_ = visible;
  if (created_) setVisible(visible);
}

TControl* TForm::ControlAt(QPoint clientPos) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().contains(clientPos)) return *it;
  return nullptr;
}

void TForm::AfterConstruction() {
  FireCreate();
  if (formVisible_) show();
}

void TForm::FireCreate() {
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(this);
}

void TForm::setVisible(bool visible) {
  // Whoever shows the window first, the creation handler has run by then.
  if (visible) FireCreate();
  QWidget::setVisible(visible);
}

QImage TForm::Render(qreal devicePixelRatio) {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  QImage image(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);
  PaintContent(p, QRegion(rect()));
  return image;
}

void TForm::PaintContent(QPainter& p, const QRegion& region) {
  for (const QRect& r : region) p.fillRect(r, color_);
  for (TControl* control : controls_) {
    const QRect box = control->BoundsRect();
    if (!control->Visible() || box.isEmpty() || !region.intersects(box)) continue;
    p.save();
    p.setClipRegion(region.intersected(box));
    control->Paint(p);
    p.restore();
  }
}

void TForm::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  PaintContent(p, event->region());
}

QPalette TForm::ButtonPalette(const QColor& text) const {
  const QPalette& form = palette();
  if (form.cacheKey() != buttonPalettesKey_) {
    buttonPalettes_.clear();
    buttonPalettesKey_ = form.cacheKey();
  }
  const QRgb rgba = text.rgba();
  for (const auto& [colour, made] : buttonPalettes_)
    if (colour == rgba) return made;
  QPalette made = form;
  made.setColor(QPalette::ButtonText, text);
  buttonPalettes_.emplace_back(rgba, made);
  return made;
}

void TForm::AddControl(TControl* control) { controls_.push_back(control); }

void TForm::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (captured_ == control) captured_ = nullptr;
  if (hot_ == control) {
    hot_ = nullptr;
    if (!destroying_) unsetCursor();
  }
  if (!destroying_ && control->Visible()) InvalidateRect(control->BoundsRect());
}

void TForm::InvalidateRect(const QRect& box) {
  if (!destroying_ && !box.isEmpty()) update(box);
}

void TForm::ControlChangedCursor(TControl* control) {
  if (control != hot_) return;
  if (!control->Visible()) {
    SetHot(nullptr);
    return;
  }
  setCursor(control->Cursor() == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TForm::SetHot(TControl* control) {
  if (control == hot_) return;
  TControl* previous = hot_;
  hot_ = control;
  if (previous) previous->MouseLeave();
  if (hot_) hot_->MouseEnter();
  if (hot_ && hot_->Cursor() == crHandPoint)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

void TForm::TrackMouse(QPoint pos) { SetHot(rect().contains(pos) ? ControlAt(pos) : nullptr); }

void TForm::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TrackMouse(pos);
  if (!captured_) captured_ = ControlAt(pos);
  // A control without a click handler still takes the press: nothing under
  // it sees the click.
  if (captured_) captured_->MouseDown(event->button(), pos);
  event->accept();
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TrackMouse(pos);
  if (captured_) captured_->MouseMove(pos);
  event->accept();
}

void TForm::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  TControl* target = captured_;
  if (event->buttons() == Qt::NoButton) captured_ = nullptr;
  // The click may close the form or move controls; the pointer is looked at
  // again afterwards.
  if (target) target->MouseUp(event->button(), pos);
  TrackMouse(pos);
  event->accept();
}

void TForm::leaveEvent(QEvent* event) {
  SetHot(nullptr);
  QWidget::leaveEvent(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  QString typed = event->text();
  if (typed.isEmpty()) {
    // Some platforms send the control characters without text.
    switch (event->key()) {
      case Qt::Key_Escape: typed = QStringLiteral("\x1b"); break;
      case Qt::Key_Return:
      case Qt::Key_Enter: typed = QStringLiteral("\r"); break;
      case Qt::Key_Backspace: typed = QStringLiteral("\b"); break;
      case Qt::Key_Tab: typed = QStringLiteral("\t"); break;
      default: break;
    }
  }
  if (typed.isEmpty() || !OnKeyPress) {
    QWidget::keyPressEvent(event);
    return;
  }
  for (QChar ch : typed) {
    char16_t key = ch.unicode();
    OnKeyPress(this, key);
  }
  event->accept();
}

void TForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && Application) Application->FormClosed(this);
}

TApplication::TApplication(int& argc, char** argv) {
  qtArguments_.emplace_back(argc > 0 && argv && argv[0] ? argv[0] : "");
  if (!QApplication::instance()) {
    desktop_ = std::make_unique<desktop::StartUp>();
    for (const QByteArray& argument : desktop_->QtArguments()) qtArguments_.push_back(argument);
  }
  for (QByteArray& argument : qtArguments_) qtArgv_.push_back(argument.data());
  qtArgc_ = int(qtArgv_.size());
  qtArgv_.push_back(nullptr);
  if (desktop_) {
    ownApp_ = std::make_unique<QApplication>(qtArgc_, qtArgv_.data());
    desktop_->ApplicationMade();
  }
  // Only the main form ends the program, as it always has.
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
}

TApplication::~TApplication() {
  // The forms go before the QApplication they live in.
  while (!forms_.empty()) {
    TForm* last = forms_.back();
    forms_.pop_back();
    delete last;
  }
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize(const DesktopIdentity& identity) {
  QGuiApplication::setDesktopFileName(identity.desktopFileName);
  QApplication::setWindowIcon(identity.icon);
}

void TApplication::AddForm(TForm* form) {
  forms_.push_back(form);
  if (!mainForm_) mainForm_ = form;
}

int TApplication::Run() {
  if (!mainForm_ || mainFormClosed_) return 0;
  return QApplication::exec();
}

void TApplication::FormClosed(TForm* form) {
  if (form != mainForm_ || mainFormClosed_) return;
  mainFormClosed_ = true;
  QCoreApplication::exit(0);
}
