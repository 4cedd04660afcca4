#pragma once

#include <QString>

#include <memory>

// The overlay a screen shows while it waits, which the check takes down whatever the outcome.
enum class QVReplyOverlay {
    None,  // the screen put none up (a failure's text still replaces whatever shows)
    Status,  // the status overlay ("加载中...", "提交中...")
    Loading,  // the loading overlay over the screen
};

// How a judged reply reaches the user: the screen layer takes the overlay down and tells a
// failure. The network layer judges and calls the one presenter installed; the app shell installs
// the one that shows the status overlay (HUDReplyPresenter) at launch, and a test that looks at
// what the user is told installs it as well. With none installed nothing is shown.
class QVReplyPresenter {
public:
    virtual ~QVReplyPresenter() = default;

    virtual void takeDown(QVReplyOverlay overlay) = 0;
    // A failure's one text, in place of whatever shows.
    virtual void showFailure(const QString& text) = 0;

    // Main thread only, like the replies it shows.
    static void install(std::shared_ptr<QVReplyPresenter> presenter);
    static std::shared_ptr<QVReplyPresenter> installed();
};
