#pragma once

#include "View.h"
#include "kit/foundation/Timer.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace kit {

class Label;
class Window;
struct LocalNotification;

// The banner a notification shows while the app is in front: a dark card across the top of the
// window with the app's icon and name over the message. It slides in, stays kShowSeconds on the
// process clock and slides away; a tap hides it at once and calls its tap handler. One banner at
// a time: a new one replaces the one shown.
class NotificationBanner : public View {
    Q_OBJECT

public:
    static constexpr double kShowSeconds = 3.0;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kTop = 24.0;  // just under the status bar

    // Shows a banner on `window` (the key window when null); answers it, or null without a window.
    static NotificationBanner* show(const QString& title, const QString& body, std::function<void()> onTap = {},
                                    Window* window = nullptr);
    // A local notification that arrives while the app is in front: the app's name over its
    // alertBody, on the key window. Called on any thread, shown on the main one.
    static void showLocalNotification(const LocalNotification& notification, std::function<void()> onTap = {});
    // The banner on screen, or null once it has begun to go.
    static NotificationBanner* current();

    QString title() const;
    QString body() const;
    // Slides the banner away (it deletes itself once out of sight).
    void dismiss();

private:
    NotificationBanner(const QString& title, const QString& body, std::function<void()> onTap, double width);

    Label* title_ = nullptr;
    Label* body_ = nullptr;
    std::function<void()> onTap_;
    Ref<Timer> hideTimer_;
    bool leaving_ = false;
};

}  // namespace kit
