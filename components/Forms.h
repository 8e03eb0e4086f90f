// SPDX-FileCopyrightText: 2026 Крамелит developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "components/Accessibility.h"
#include "components/Classes.h"
#include "components/Controls.h"
#include "components/Graphics.h"

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QApplication;
class QScreen;
class QWindow;
namespace desktop {
class StartUp;
}

enum TFormBorderStyle { bsSizeable, bsDialog };

// A top-level window whose controls are painted on its one canvas. It owns
// its components and deletes them when it goes.
class TForm : public QWidget, public ControlHost {
 public:
  TForm();
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  // bsDialog: a fixed size and a title bar with the close button only. A
  // window manager or compositor that minimises, maximises or fills the
  // screen with it anyway is undone at once.
  void SetBorderStyle(TFormBorderStyle style);
  // The layout's client size; on a screen too small for it the window shows
  // it scaled down (FitScale).
  int ClientWidth() const override {
    return borderStyle_ == bsDialog ? fixedSize_.width() : width();
  }
  int ClientHeight() const { return borderStyle_ == bsDialog ? fixedSize_.height() : height(); }
  void SetClientSize(int width, int height);
  QColor Color() const override { return color_; }
  void SetColor(const QColor& color);
  // A control's font starts as a copy of this one.
  TFont& Font() override { return font_; }
  // The outer (frame) corner on the screen. A fixed window is kept wholly
  // on its screen's free area: where it does not fit at this corner, it
  // moves as little as it must.
  int Left() const { return x(); }
  void SetLeft(int left);
  int Top() const { return y(); }
  void SetTop(int top);

  // Logical pixels per layout pixel: 1, or less while a fixed window is
  // shown smaller so that all of it fits its screen's free area.
  qreal FitScale() const { return fitScale_; }
  // A box of the layout in the widget's pixels, rounded outwards, and a
  // point of the widget in the layout's.
  QRect LayoutToWidget(const QRect& box) const override;
  QPoint WidgetToLayout(QPointF pos) const override;
  // The layout's Visible: before AfterConstruction it only says whether the
  // window will show itself; afterwards it shows or hides the window.
  void SetFormVisible(bool visible);
  void Close() { close(); }

  TNotifyEvent OnCreate;
  // The typed character; Esc arrives as u'\x1b', Enter as u'\r'. No control
  // here takes the keyboard, so the form sees every key before any control
  // would, as a key preview asks, except the keys that work the focus:
  // Tab and Shift+Tab move it, and Space and Enter press the focused
  // control. A key held down counts once, however long it is held.
  TKeyPressEvent OnKeyPress;
  // A function key pressed alone, without Shift, Ctrl, Alt or the logo
  // key, which a screen reader or the desktop may keep for themselves;
  // held down, it counts once.
  TKeyEvent OnKeyDown;

  // The order in which Tab visits the controls that take the focus;
  // creation order until set. Controls left out are not visited.
  void SetTabOrder(std::vector<TControl*> order);
  TControl* FocusedControl() const override { return focused_; }
  void SetFocusedControl(TControl* control);
  // The focus is drawn from the first key press on and hidden again by a
  // mouse press, as a browser shows focus only to the keyboard: a pupil
  // who only ever uses the mouse sees no focus at all.
  bool FocusShown() const override { return focusShown_; }

  // What a screen reader meets in the window, and in which order.
  AccessibleLayout& Accessibility() override { return *accessibility_; }

  const std::vector<TControl*>& Controls() const override { return controls_; }
  // The topmost visible control whose box holds the point, or nullptr.
  TControl* ControlAt(QPoint clientPos) const;
  // The control under the mouse, or nullptr.
  TControl* HotControl() const override { return hot_; }
  // Fires OnCreate once, then shows the window if SetFormVisible asked so.
  void AfterConstruction();
  // Until OnCreate has run (or the window is shown, which runs it first).
  bool Loading() const override { return !loaded_; }

  // The client area painted exactly as on screen, at the given device pixel
  // ratio: coordinates stay in 96-dpi pixels, the image has ratio times as
  // many.
  QImage Render(qreal devicePixelRatio = 1);

  void setVisible(bool visible) override;

  // The form's palette with the given text colour, one for each colour.
  // The style caches a button's face under its palette's key, so buttons
  // that look alike share one face this way, drawn once, and no paint makes
  // a palette of its own (which would add a face to that cache per paint).
  QPalette ButtonPalette(const QColor& text) const override;

 protected:
  // Fills the region with the form's colour and paints every visible
  // control that overlaps it, in creation order.
  void PaintContent(QPainter& p, const QRegion& region);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QWidget* HostWidget() override { return this; }
  void AddControl(TControl* control) override;
  void RemoveControl(TControl* control) override;
  void InvalidateRect(const QRect& box) override;
  void ControlChangedCursor(TControl* control) override;
  void TrackMouse(QPoint pos);
  void ShowFocus(bool shown);
  void TellFocus();
  std::vector<TControl*> TabOrder() const;
  void SetHot(TControl* control);
  void FireCreate();
  // The size the window shows at: the layout's times FitScale.
  QSize ShownSize() const;
  enum class FitPlace { kScaleOnly, kKeepInside, kPlace };
  // Fits the window to its monitor again; kPlace puts it at the place the
  // fit gives on the primary monitor, kKeepInside brings it back only where
  // it no longer lies wholly on the monitors' free areas (a window the
  // pupil moved stays where it is).
  void Refit(FitPlace place);
  // Refit once the window has neither moved nor changed size or state for
  // a moment, in its normal state.
  void RefitSoon(FitPlace place);
  // Sets up the timer that RefitSoon starts (components/FormsPlacement.cpp).
  void SetUpRefit();
  void WatchScreen(QScreen* screen);

  std::vector<TControl*> controls_;
  std::unique_ptr<AccessibleLayout> accessibility_;
  TControl* hot_ = nullptr;
  TControl* captured_ = nullptr;
  TControl* focused_ = nullptr;
  std::vector<TControl*> tabOrder_;
  bool focusShown_ = false;
  TFormBorderStyle borderStyle_ = bsSizeable;
  // A fixed window's layout size, the place asked for, and the fit.
  QSize fixedSize_;
  QPoint wanted_;
  QPointer<QScreen> watchedScreen_;
  QPointer<QWindow> watchedWindow_;
  bool placed_ = false;
  // Runs out once the window has kept still for a moment (RefitSoon).
  QTimer refitTimer_;
  FitPlace refitPlace_ = FitPlace::kScaleOnly;
  bool frameKnown_ = false;
  qreal fitScale_ = 1;
  QColor color_{240, 240, 240};
  TFont font_;
  bool formVisible_ = false;
  bool created_ = false;
  bool loaded_ = false;  // the creation handler has run
  bool destroying_ = false;
  // ButtonPalette's, made from the form's palette with this key.
  mutable std::vector<std::pair<QRgb, QPalette>> buttonPalettes_;
  mutable qint64 buttonPalettesKey_ = 0;
};

// Who the program is to the desktop. The library knows no program of its
// own; the program hands this to Initialize.
struct DesktopIdentity {
  // The name of the program's desktop entry without ".desktop". The desktop
  // matches the windows to the entry by it: its name and icon in the task
  // bar, and the application id on Wayland.
  QString desktopFileName;
  // What the windows wear where the entry is not consulted, as in an X11
  // task bar.
  QIcon icon;
};

class TApplication {
 public:
  // Qt gets the program's name only: the program reads no argument.
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Before the first form is created, so that its window is known to the
  // desktop from the start.
  void Initialize(const DesktopIdentity& identity);
  // form = new F(); the first form created is the main form.
  template <class F>
  void CreateForm(F*& form) {
    form = new F();
    AddForm(form);
    form->AfterConstruction();
  }
  // Runs the event loop until the main form closes; 0 on a normal close.
  int Run();
  TForm* MainForm() const { return mainForm_; }
  // A form tells when it has closed; the main form's close ends Run.
  void FormClosed(TForm* form);

 private:
  void AddForm(TForm* form);

  // Qt's command line: the program's name and what the desktop adds. Qt
  // keeps the count and the array for as long as it runs.
  std::vector<QByteArray> qtArguments_;
  std::vector<char*> qtArgv_;
  int qtArgc_ = 0;
  std::unique_ptr<QApplication> ownApp_;
  // What the desktop keeps up while the application lives; it goes before
  // the application does.
  std::unique_ptr<desktop::StartUp> desktop_;
  std::vector<TForm*> forms_;
  TForm* mainForm_ = nullptr;
  bool mainFormClosed_ = false;
  int exitStatus_ = 0;
};

extern TApplication* Application;
