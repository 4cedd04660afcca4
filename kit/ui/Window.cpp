#include "Window.h"

#include "Application.h"

#include "Font.h"
#include "WebView.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Timer.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>
#include <vector>

namespace kit {

namespace {

// Posted by the first frame's paint, to be taken once the frame is whole.
const QEvent::Type kFirstFramePainted = static_cast<QEvent::Type>(QEvent::registerEventType());

Window*& keyWindowSlot()
{
    static Window* key = nullptr;
    return key;
}

// Carrier, time and battery, as the phone shows them. The time turns with the minute: the bar
// wakes at each minute's start on the process clock (virtual in tests), not on a fixed period.
class StatusBar final : public View {
public:
    explicit StatusBar(const QRectF& frame) : View(frame)
    {
        setUserInteractionEnabled(false);
        wakeAtNextMinute();
    }
    ~StatusBar() override
    {
        if (tick_)
            tick_->invalidate();
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        painter.setPen(QColor(0, 0, 0));
        painter.setFont(Font::boldSystem(12));
        painter.drawText(rect, Qt::AlignCenter, dates::format(Date::now(), QStringLiteral("HH:mm")));
        painter.setFont(Font::system(12));
        painter.drawText(rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quvan"));
        const QRectF battery(rect.right() - 31, rect.center().y() - 5, 24, 10.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.drawRoundedRect(battery, 2, 2);
        painter.fillRect(battery.adjusted(2, 2, -5, -2), QColor(0, 0, 0));
        painter.fillRect(QRectF(battery.right() + 0.5, battery.center().y() - 2, 2, 4), QColor(0, 0, 0));
    }

private:
    // Aimed at the next minute's start; a timer that lands a hair short of it (the clock's
    // rounding) aims at the same start again.
    void wakeAtNextMinute()
    {
        const double now = Clock::now();
        const double next = (std::floor(now / 60) + 1) * 60;
        QPointer<StatusBar> self(this);
        tick_ = Timer::scheduled(next - now, false, [self](Timer&) {
            if (!self)
                return;
            self->update();
            self->wakeAtNextMinute();
        });
    }

    Ref<Timer> tick_;
};

QSizeF parseScreen(const QString& text)
{
    const QStringList parts = text.toLower().split(u'x');
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const double w = parts[0].toDouble(&okW), h = parts[1].toDouble(&okH);
        if (okW && okH && w >= 200 && h >= 300 && w <= 2000 && h <= 4000)
            return QSizeF(w, h);
    }
    return QSizeF(320, 568);
}

}  // namespace

QSizeF Window::screenSize()
{
    return parseScreen(qEnvironmentVariable("QUVAN_SCREEN"));
}

Window* Window::keyWindow()
{
    return keyWindowSlot();
}

Window* Window::frontWindow()
{
    if (Window* key = keyWindow(); key && key->isVisible())
        return key;
    if (auto* active = dynamic_cast<Window*>(QApplication::activeWindow()))
        return active;
    Window* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* win = dynamic_cast<Window*>(w); win && win->isVisible())
            found = win;
    }
    return found;
}

Window::Window(const QRectF& frame) : View(frame.isEmpty() ? QRectF(QPointF(0, 0), screenSize()) : frame)
{
    setWindowTitle(QStringLiteral("Quvan"));
    setFixedSize(alignedRect(this->frame()).size());
    statusBar_ = new StatusBar(QRectF(0, 0, this->frame().width(), 20));
    addSubview(statusBar_);
}

Window::~Window()
{
    // Web views go while the window is whole: a page still loading may have the engine add its
    // drawing widget as the view goes, which a window half torn down (its focus chain already
    // undone) cannot take.
    std::vector<QPointer<WebView>> webViews;
    for (WebView* web : findChildren<WebView*>())
        webViews.emplace_back(web);
    for (const QPointer<WebView>& web : webViews)
        delete web.data();
    if (keyWindowSlot() == this)
        keyWindowSlot() = nullptr;
}

void Window::setRootViewController(const Ref<ViewController>& controller)
{
    if (root_ == controller)
        return;
    const bool visible = isVisible();
    if (root_) {
        if (visible)
            root_->beginAppearanceTransition(false, false);
        if (root_->isViewLoaded())
            root_->view()->removeFromSuperview();
        if (visible)
            root_->endAppearanceTransition();
    }
    root_ = controller;
    if (!root_)
        return;
    View* v = root_->view();
    v->setFrame(bounds());
    if (visible)
        root_->beginAppearanceTransition(true, false);
    addSubview(v);
    v->lower();
    statusBar_->raise();
    if (visible)
        root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible()
{
    keyWindowSlot() = this;
    const bool wasVisible = isVisible();
    if (!wasVisible && root_)
        root_->beginAppearanceTransition(true, false);
    show();
    if (!wasVisible && root_)
        root_->endAppearanceTransition();
}

void Window::showPresented(View* view)
{
    if (!view)
        return;
    view->setFrame(bounds());
    addSubview(view);
    statusBar_->raise();
}

void Window::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    if (painted_ || !root_)
        return;
    painted_ = true;
    // The views inside paint after this, and the frame then goes to the screen: the mark waits for
    // the whole of it, and only for it (ahead of what was posted before the frame).
    QCoreApplication::postEvent(this, new QEvent(kFirstFramePainted), Qt::HighEventPriority);
    // What the launch left for after its first frame starts once this frame is on screen.
    Application::shared().firstFrameShown();
}

bool Window::event(QEvent* event)
{
    if (event->type() != kFirstFramePainted)
        return View::event(event);
    firstFramePainted();
    return true;
}

void Window::firstFramePainted()
{
    // For start-up measurements and tests: say when the first frame with the root is on screen,
    // and leave then if asked to.
    Application::markStartup("first-frame");
    // bench/cold_start holds its reference to what this frame shows: it asks for the frame as a
    // picture, saved where $QUVAN_FIRST_FRAME_PNG says.
    if (const QString picture = qEnvironmentVariable("QUVAN_FIRST_FRAME_PNG"); !picture.isEmpty()) {
        if (!grab().save(picture))
            logWarning(QStringLiteral("Window: the first frame could not be saved to %1").arg(picture));
    }
    if (qEnvironmentVariableIsSet("QUVAN_EXIT_AFTER_FIRST_FRAME"))
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Window::closeEvent(QCloseEvent* event)
{
    event->accept();
}

}  // namespace kit
