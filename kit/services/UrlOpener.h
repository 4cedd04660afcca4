#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace kit {

// Opens addresses the app hands to the platform: web addresses go to the desktop's browser;
// "tel:" and "telprompt:" would dial on a phone, so here they are recorded (and, for
// "telprompt:", the handler set by the UI asks first). Every address is recorded for tests.
class UrlOpener {
public:
    static bool canOpen(const QUrl& url);
    // False for an address no handler takes, and for a web address when the desktop has no
    // browser to hand it to (Qt then logs "Unable to detect a web browser"): the caller tells
    // the user.
    static bool open(const QUrl& url);
    static std::vector<QUrl> opened();
    static void clearOpened();
    // Set by the UI: asks the person before a "telprompt:" call; answers through `done`.
    static void setCallPrompt(std::function<void(const QString& number, std::function<void(bool)> done)> prompt);
    // When false (tests), web addresses are recorded but not handed to the desktop.
    static void setLaunchesBrowser(bool launches);
    // For tests: a machine without a browser, where web addresses are recorded and not opened.
    static void setBrowserMissing(bool missing);
};

}  // namespace kit
