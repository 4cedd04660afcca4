/*
 * Builds a dark card, slides it in from above the window's top edge and removes it after a delay
 * or a tap. show() retires the card remembered in shown(), adds the new one and starts a one-shot
 * timer; the timer and the tap both end in dismiss(), which slides the card out and then deletes
 * it. The leaving_ flag marks a card on its way out, so later taps and dismissals do nothing.
 * showLocalNotification() moves to the main thread first, while show() does no such check and must
 * be called there.
 */
#include "NotificationBanner.h"

#include "Animation.h"
#include "Application.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "Label.h"
#include "Window.h"

#include "kit/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace kit {

namespace {

constexpr double kSideMargin = 8.0;
constexpr double kPadding = 10.0;
constexpr double kIconSize = 20.0;

// The QPointer empties itself when the banner is deleted, so nothing has to reset it. A banner
// sliding away is still held here until then.
QPointer<NotificationBanner>& shown()
{
    static QPointer<NotificationBanner> banner;
    return banner;
}

}  // namespace

// The height of 60 is provisional, since the real one depends on the wrapped message. For a width
// of 359 the text starts at 38 and is 311 wide; the title gets 279 of that and ends at 317, where
// the time label begins.
NotificationBanner::NotificationBanner(const QString& title, const QString& body, std::function<void()> onTap,
                                       double width)
    : View(QRectF(kSideMargin, kTop, width, 60)), onTap_(std::move(onTap))
{
    // Opaque: the screen's own text must not show through the message.
    setBackgroundColor(rgb(32, 32, 34));
    Layer look;
    look.cornerRadius = 10;
    look.shadowOpacity = 0.3;
    look.shadowOffset = QPointF(0, 2);
    look.shadowRadius = 6;
    setLayer(look);

    auto* icon = new View(QRectF(kPadding, kPadding, kIconSize, kIconSize));
    icon->setBackgroundColor(rgb(242, 82, 61));
    icon->setCornerRadius(5);
    auto* letter = new Label(icon->bounds());
    letter->setText(QStringLiteral("Q"));
    letter->setFont(Font::boldSystem(13));
    letter->setTextColor(rgb(255, 255, 255));
    letter->setTextAlignment(Qt::AlignHCenter);
    icon->addSubview(letter);
    addSubview(icon);

    const double textLeft = kPadding + kIconSize + 8;
    const double textWidth = width - textLeft - kPadding;
    constexpr double kWhenWidth = 32;
    title_ = new Label(QRectF(textLeft, kPadding, textWidth - kWhenWidth, kIconSize));
    title_->setText(title);
    title_->setFont(Font::boldSystem(13));
    title_->setTextColor(rgb(255, 255, 255));
    addSubview(title_);
    auto* when = new Label(QRectF(width - kPadding - kWhenWidth, kPadding, kWhenWidth, kIconSize));
    when->setText(QStringLiteral("现在"));
    when->setFont(Font::system(11));
    when->setTextColor(rgb(255, 255, 255, 0.6));
    when->setTextAlignment(Qt::AlignRight);
    addSubview(when);

    // Two lines are all there is: the message runs on through its line breaks rather than
    // spend a line on a break.
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*\\n\\s*"));
    body_ = new Label();
    body_->setText(QString(body).replace(lineBreaks, QStringLiteral(" ")).trimmed());
    body_->setFont(Font::system(13));
    body_->setTextColor(rgb(255, 255, 255, 0.9));
    body_->setNumberOfLines(2);
    // Font, text and line limit are set before measuring because the height depends on them. A
    // measured 31.2 rounds up to 32, so the message spans 32 to 64 and the card becomes 74 high.
    const double bodyHeight = std::ceil(body_->sizeThatFits(QSizeF(textWidth, 1000)).height());
    body_->setFrame(QRectF(textLeft, kPadding + kIconSize + 2, textWidth, bodyHeight));
    addSubview(body_);

    setSize(QSizeF(width, body_->frame().bottom() + kPadding));

    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) {
        if (leaving_)
            return;
        // The handler is copied and the banner dismissed first, so the handler runs with current()
        // already null and may itself show another banner.
        std::function<void()> handler = onTap_;
        dismiss();
        if (handler)
            handler();
    });
    addGestureRecognizer(tap);
}

void NotificationBanner::showLocalNotification(const LocalNotification& notification, std::function<void()> onTap)
{
    if (!dispatch::isMainThread()) {
        // The lambda is mutable so that the handler can be moved on again; the caller returns
        // before the banner exists.
        dispatch::main([notification, onTap = std::move(onTap)]() mutable {
            showLocalNotification(notification, std::move(onTap));
        });
        return;
    }
    show(QCoreApplication::applicationName(), notification.alertBody, std::move(onTap));
}

NotificationBanner* NotificationBanner::show(const QString& title, const QString& body, std::function<void()> onTap,
                                             Window* window)
{
    if (!window)
        window = Window::keyWindow();
    if (!window)
        return nullptr;
    if (NotificationBanner* previous = shown()) {
        // Replaced, not slid away: the new one takes its place at once.
        previous->leaving_ = true;
        if (previous->hideTimer_)
            previous->hideTimer_->invalidate();
        // Deletion is deferred because show() may be running inside the old banner's own tap
        // handler.
        previous->deleteLater();
        previous->setHidden(true);
    }
    auto* banner = new NotificationBanner(title, body, std::move(onTap), window->frame().width() - 2 * kSideMargin);
    const double height = banner->frame().height();
    // Starts wholly out of sight: a card 74 high goes from y = -74 to 24.
    banner->setOrigin(QPointF(kSideMargin, -height));
    window->addSubview(banner);
    banner->raise();
    shown() = banner;
    animate(kSlideSeconds, [banner] { banner->setOrigin(QPointF(kSideMargin, kTop)); });
    const QPointer<NotificationBanner> guard(banner);
    // The timer starts together with the slide, so the slide in counts towards the time shown. The
    // guard covers a banner deleted before the timer fires.
    banner->hideTimer_ = Timer::scheduled(kShowSeconds, false, [guard](Timer&) {
        if (guard)
            guard->dismiss();
    });
    return banner;
}

NotificationBanner* NotificationBanner::current()
{
    NotificationBanner* banner = shown();
    return banner && !banner->leaving_ ? banner : nullptr;
}

QString NotificationBanner::title() const
{
    return title_->text();
}

QString NotificationBanner::body() const
{
    return body_->text();
}

void NotificationBanner::dismiss()
{
    if (leaving_)
        return;
    // Set before anything else, so that a tap and the timer cannot both start a slide out.
    leaving_ = true;
    if (hideTimer_)
        hideTimer_->invalidate();
    hideTimer_.reset();
    setUserInteractionEnabled(false);
    const QPointer<NotificationBanner> guard(this);
    animate(
        kSlideSeconds, [this] { setOrigin(QPointF(frame().x(), -frame().height())); },
        [guard](bool) {
            if (guard)
                guard->deleteLater();
        });
}

}  // namespace kit
