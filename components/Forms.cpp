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
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

TApplication* Application = nullptr;

TForm::TForm()
    : QWidget(nullptr),
      ControlHost(nullptr),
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
  // Nor the style that the desktop or the user chose for every program.
  if (QStyle* style = desktop::FixedStyle()) setStyle(style);
  SetUpRefit();
}

TForm::~TForm() {
  destroying_ = true;
  hot_ = captured_ = focused_ = nullptr;
  // The layout's groups read the controls; they go first.
  accessibility_.reset();
  DestroyComponents();
}

bool TForm::event(QEvent* event) {
  // Qt writes the title again whenever it maps the window.
  if (event->type() == QEvent::Show) desktop::SetNativeWindowTitle(this, windowTitle());
  // The frame arrives, or changes, with a move, a resize or a state; a
  // window moved may now hang off the monitors, or be on another one.
  if (borderStyle_ == bsDialog &&
      (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
    RefitSoon(FitPlace::kScaleOnly);
  if (borderStyle_ == bsDialog && event->type() == QEvent::Move) RefitSoon(FitPlace::kKeepInside);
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
  loaded_ = true;
  // What waited to be measured is measured now, in the fonts and captions
  // that will be seen.
  for (TControl* control : controls_) (void)control->BoundsRect();
}

void TForm::setVisible(bool visible) {
  // Whoever shows the window first, the creation handler has run by then.
  if (visible) FireCreate();
  if (visible && !isVisible() && borderStyle_ == bsDialog) {
    Refit(placed_ ? FitPlace::kKeepInside : FitPlace::kPlace);
    placed_ = true;
  }
  QWidget::setVisible(visible);
}

QImage TForm::Render(qreal devicePixelRatio) {
  const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  const QSize layout(ClientWidth(), ClientHeight());
  QImage image(int(std::ceil(layout.width() * ratio)), int(std::ceil(layout.height() * ratio)),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);
  PaintContent(p, QRegion(QRect(QPoint(0, 0), layout)));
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
  // The first paint is the first sure sign that the window is on the
  // screen with its frame.
  if (!frameKnown_ && borderStyle_ == bsDialog) RefitSoon(FitPlace::kKeepInside);
  if (fitScale_ == 1) {
    PaintContent(p, event->region());
    return;
  }
  // Scaled down to fit the screen: the layout's region that covers what is
  // to be painted, drawn through the scale, text and pictures smooth as at
  // any fractional scale of the desktop.
  QRegion layout;
  for (const QRect& r : event->region())
    layout +=
        QRectF(r.x() / fitScale_, r.y() / fitScale_, r.width() / fitScale_, r.height() / fitScale_)
            .toAlignedRect();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(fitScale_, fitScale_);
  PaintContent(p, layout);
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
  if (focused_ == control) focused_ = nullptr;
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), control), tabOrder_.end());
  if (hot_ == control) {
    hot_ = nullptr;
    if (!destroying_) unsetCursor();
  }
  if (!destroying_ && control->Visible()) InvalidateRect(control->BoundsRect());
}

void TForm::InvalidateRect(const QRect& box) {
  if (!destroying_ && !box.isEmpty()) update(LayoutToWidget(box));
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

void TForm::TrackMouse(QPoint pos) {
  const QRect client(QPoint(0, 0), QSize(ClientWidth(), ClientHeight()));
  SetHot(client.contains(pos) ? ControlAt(pos) : nullptr);
}

void TForm::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = WidgetToLayout(event->position());
  TrackMouse(pos);
  if (!captured_) captured_ = ControlAt(pos);
  ShowFocus(false);
  // The keyboard goes on from what the mouse pressed.
  if (captured_ && captured_->TabStop() && event->button() == Qt::LeftButton)
    SetFocusedControl(captured_);
  // A control without a click handler still takes the press: nothing under
  // it sees the click.
  if (captured_) captured_->MouseDown(event->button(), pos);
  event->accept();
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = WidgetToLayout(event->position());
  TrackMouse(pos);
  if (captured_) captured_->MouseMove(pos);
  event->accept();
}

void TForm::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = WidgetToLayout(event->position());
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

void TForm::SetTabOrder(std::vector<TControl*> order) { tabOrder_ = std::move(order); }

std::vector<TControl*> TForm::TabOrder() const {
  std::vector<TControl*> order;
  for (TControl* control : tabOrder_.empty() ? controls_ : tabOrder_)
    if (control->TabStop() && control->Visible()) order.push_back(control);
  return order;
}

void TForm::SetFocusedControl(TControl* control) {
  if (control == focused_) return;
  TControl* previous = focused_;
  focused_ = control;
  if (previous) previous->FocusChanged();
  TellFocus();
}

void TForm::TellFocus() {
  if (!focused_) return;
  // A screen reader hears of the focus from the control's object, made
  // here if it has not been asked for yet.
  if (QAccessible::isActive()) (void)accessibility_->ObjectFor(focused_);
  focused_->FocusChanged();
}

void TForm::ShowFocus(bool shown) {
  if (shown == focusShown_) return;
  focusShown_ = shown;
  if (focused_) focused_->Invalidate();
}

bool TForm::focusNextPrevChild(bool next) {
  const std::vector<TControl*> order = TabOrder();
  if (order.empty()) return false;
  ShowFocus(true);
  const auto at = std::find(order.begin(), order.end(), focused_);
  const auto n = std::ptrdiff_t(order.size());
  std::ptrdiff_t i = at - order.begin();
  if (at == order.end())
    i = next ? 0 : n - 1;
  else
    i = (i + (next ? 1 : n - 1)) % n;
  SetFocusedControl(order[size_t(i)]);
  return true;
}

void TForm::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The window has the keyboard again: a screen reader hears where it is,
  // after Qt has told it that the window itself has the focus.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) TellFocus();
  });
}

void TForm::keyPressEvent(QKeyEvent* event) {
  // One press of a key is one press, however long the finger stays on it.
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  ShowFocus(true);
  const int key = event->key();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                             Qt::MetaModifier | Qt::ShiftModifier));
  if (focused_ && plain &&
      (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    focused_->Click();
    event->accept();
    return;
  }
  if (plain && key >= Qt::Key_F1 && key <= Qt::Key_F12 && OnKeyDown) {
    unsigned short code = vkF1 + (key - Qt::Key_F1);
    OnKeyDown(this, code);
    event->accept();
    return;
  }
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
  const QByteArray program = argc > 0 && argv && argv[0] ? argv[0] : "";
  if (!QApplication::instance()) {
    desktop_ = std::make_unique<desktop::StartUp>();
    do {
      // Qt takes the arguments it understands out of the array, and the
      // desktop may ask for others on another try: each try builds it anew.
      ownApp_.reset();
      qtArguments_ = {program};
      for (const QByteArray& argument : desktop_->QtArguments()) qtArguments_.push_back(argument);
      qtArgv_.clear();
      for (QByteArray& argument : qtArguments_) qtArgv_.push_back(argument.data());
      qtArgc_ = int(qtArgv_.size());
      qtArgv_.push_back(nullptr);
      ownApp_ = std::make_unique<QApplication>(qtArgc_, qtArgv_.data());
    } while (!desktop_->ApplicationMade());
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
  if (ownApp_ && desktop_) desktop_->QtEnding(exitStatus_);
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
  exitStatus_ = QApplication::exec();
  return exitStatus_;
}

void TApplication::FormClosed(TForm* form) {
  if (form != mainForm_ || mainFormClosed_) return;
  mainFormClosed_ = true;
  QCoreApplication::exit(0);
}
