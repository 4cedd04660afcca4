/*
 * Keeps one process-wide overlay state and draws it into whichever window is in front. The show
 * calls all go through present(), which moves to the main thread, records the notice, cancels the
 * old hide timer, draws, and starts a new timer for the kinds that hide by themselves. dismiss()
 * resets the state and hides the box, whether called by the timer or by code. The state is kept
 * even when nothing can be drawn.
 */
#include "StatusHUD.h"

#include "ActivityIndicator.h"
#include "AttachedHUD.h"
#include "Font.h"
#include "ImageView.h"
#include "Window.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Timer.h"

#include <QApplication>
#include <QPointer>

#include <deque>

namespace kit {

namespace {

struct StatusHUDState {
    // The box sits in a window and can be destroyed along with it; the QPointer then turns null
    // and draw() builds a new one.
    QPointer<AttachedHUD> view;
    StatusHUD::Kind kind = StatusHUD::Kind::None;
    QString text;
    Ref<Timer> hideTimer;
    std::deque<StatusHUD::Shown> history;
};

StatusHUDState& statusHUDState()
{
    static StatusHUDState s;
    return s;
}

void draw(StatusHUD::Kind kind, const QString& text)
{
    // Widgets need a QApplication. Without one, only the state and the history change.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    StatusHUDState& s = statusHUDState();
    Window* host = Window::frontWindow();
    if (!host) {
        delete s.view;
        return;
    }
    // The box belongs to one window, so when another comes to the front it is rebuilt there.
    if (!s.view || s.view->superview() != host) {
        delete s.view;
        s.view = new AttachedHUD(host);
        s.view->setUserInteractionEnabled(false);
        s.view->margin = 18;
        s.view->boxCornerRadius = 12;
        s.view->setColor(QColor(0, 0, 0, 216));  // a little darker than a plain overlay: it floats over busy screens
        s.view->minSize = QSizeF(100, 100);
        s.view->setDetailsLabelFont(Font::system(15));
        host->addSubview(s.view);
    }
    AttachedHUD* hud = s.view;
    switch (kind) {
    case StatusHUD::Kind::Busy: hud->setMode(AttachedHUD::Mode::Indeterminate); break;
    case StatusHUD::Kind::Success:
    case StatusHUD::Kind::Error: {
        auto* icon = new ImageView(Image::named(kind == StatusHUD::Kind::Success ? QStringLiteral("success.png")
                                                                                 : QStringLiteral("error.png")));
        hud->setCustomView(icon);
        hud->setMode(AttachedHUD::Mode::CustomView);
        break;
    }
    default: hud->setMode(AttachedHUD::Mode::Text); break;
    }
    // A text alone needs no square box.
    hud->minSize = kind == StatusHUD::Kind::Info ? QSizeF(0, 0) : QSizeF(100, 100);
    hud->setDetailsLabelText(text);
    // The argument is true only if the box is not up yet; replacing a text on a visible box passes
    // false.
    hud->show(!hud->isShown());
}

void present(StatusHUD::Kind kind, const QString& text, bool autoHide)
{
    if (!dispatch::isMainThread()) {
        // Widgets and timers live on the main thread; a worker's call is carried over there.
        dispatch::main([kind, text, autoHide] { present(kind, text, autoHide); });
        return;
    }
    StatusHUDState& s = statusHUDState();
    s.kind = kind;
    s.text = text;
    s.history.push_back({kind, text});
    while (s.history.size() > 100)
        s.history.pop_front();
    // The old timer must go first, or the timer of an earlier success text would dismiss the busy
    // form that replaced it.
    if (s.hideTimer)
        s.hideTimer->invalidate();
    s.hideTimer.reset();
    draw(kind, text);
    if (autoHide) {
        s.hideTimer =
            Timer::scheduled(StatusHUD::displayDurationForString(text), false, [](Timer&) { StatusHUD::dismiss(); });
    }
}

}  // namespace

void StatusHUD::show()
{
    present(Kind::Busy, QString(), false);
}

void StatusHUD::showWithStatus(const QString& status)
{
    present(Kind::Busy, status, false);
}

void StatusHUD::showSuccessWithStatus(const QString& status)
{
    present(Kind::Success, status, true);
}

void StatusHUD::showErrorWithStatus(const QString& status)
{
    present(Kind::Error, status, true);
}

void StatusHUD::showInfoWithStatus(const QString& status)
{
    present(Kind::Info, status, true);
}

void StatusHUD::dismiss()
{
    if (!dispatch::isMainThread()) {
        dispatch::main([] { dismiss(); });
        return;
    }
    StatusHUDState& s = statusHUDState();
    s.kind = Kind::None;
    s.text.clear();
    if (s.hideTimer)
        s.hideTimer->invalidate();
    s.hideTimer.reset();
    // The pointer is kept, so the next draw() can use the same box again if it is still in the
    // front window.
    if (s.view)
        s.view->hide(true);
}

bool StatusHUD::isVisible()
{
    // Tells what was asked for, not what is drawn: it is true after a show call even with no
    // window, while overlay() is null then.
    return statusHUDState().kind != Kind::None;
}

StatusHUD::Kind StatusHUD::kind()
{
    return statusHUDState().kind;
}

QString StatusHUD::status()
{
    return statusHUDState().text;
}

double StatusHUD::displayDurationForString(const QString& status)
{
    // Five characters stay for 5 * 0.06 + 0.3 = 0.6 seconds, an empty text for 0.3. size() counts
    // UTF-16 units, so a character outside the basic plane counts twice.
    return static_cast<double>(status.size()) * 0.06 + 0.3;
}

std::vector<StatusHUD::Shown> StatusHUD::history()
{
    const StatusHUDState& s = statusHUDState();
    return {s.history.begin(), s.history.end()};
}

void StatusHUD::clearHistory()
{
    statusHUDState().history.clear();
}

AttachedHUD* StatusHUD::overlay()
{
    AttachedHUD* hud = statusHUDState().view;
    return hud && hud->isShown() ? hud : nullptr;
}

}  // namespace kit
