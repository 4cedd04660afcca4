#pragma once

// What the tests of kit's views share: a shown window on the virtual clock.
#include "kit/testing/Pump.h"
#include "kit/ui/Window.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace kittest {

// A window of the screen's size, key and shown, on the virtual clock. Going, it takes the window
// away first, then lets the clock run out what its views still had under way, and deletes what
// they left to be deleted later.
struct WindowStage {
    kit::testing::VirtualClock clock;
    std::unique_ptr<kit::Window> window = std::make_unique<kit::Window>();

    explicit WindowStage(const QColor& background = QColor(239, 239, 244))
    {
        window->setBackgroundColor(background);
        window->makeKeyAndVisible();
    }
    ~WindowStage()
    {
        window.reset();
        clock.advance(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WindowStage(const WindowStage&) = delete;
    WindowStage& operator=(const WindowStage&) = delete;
};

}  // namespace kittest
