#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The building page's bridge apart from its widgets: the page it shows, which addresses are the
// page's calls into the app and what they log, its title and what the chosen-building alert says.
class WebTestViewControllerModel {
public:
    static QString pagePath();
    // Whether the address is a bridge link ("objc://..."); what it writes to the log ("doFunc1",
    // "doFunc1:parameter") or nothing goes to `logLine`.
    static bool isBridgeLink(const QString& url, QString* logLine);

    // The page's `document.title` once it has loaded; anything but a text is no title.
    void titleArrived(const kit::Value& title) { title_ = title.isString() ? title.toString() : QString(); }
    const QString& title() const { return title_; }
    // The alert's message for what the page answers the question of the chosen building.
    static QString chosenBuildingText(const kit::Value& answer);

private:
    QString title_;
};
