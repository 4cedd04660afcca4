#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/WebView.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>

// A local chart page (a file under the resources, loaded in a web view) kept loaded between the
// screens that show it: the project page's price chart and the comparison's. Starting a web page
// and its renderer is most of the time such a screen takes to open, so a screen takes the page
// its last user left, hands it the next series and gives it back when it goes; only the first
// screen of each page makes one.
//
// One page per file is kept, blanked (`blankScript`) and hidden in the window, and only a page
// that has finished loading (the engine mishandles a page closed while it loads, and the next
// screen would never hear its load end). A screen that finds no kept page (the first time, or
// while another screen holds it) makes its own. A kept page that no longer draws (its renderer
// went away) is loaded again once.
class ChartHost : public QObject, public kit::WebViewDelegate {
    Q_OBJECT

public:
    // `page`: the file under the resources; `blankScript`: what empties it before it is kept.
    ChartHost(QString page, QString blankScript);
    ~ChartHost() override;
    ChartHost(const ChartHost&) = delete;
    ChartHost& operator=(const ChartHost&) = delete;

    // Whether this process can show web views (the engine is prepared before the application
    // exists, `WebView::registerSchemes`).
    static bool available();
    // The chart web views made so far by every host of the process.
    static int pagesMade();

    // Takes the kept page, if there is one, into `parent` (hidden until a row shows it).
    bool take(kit::View* parent);
    // Takes the kept page or makes one of `frame`'s size in `parent`, hidden, loading.
    void takeOrMake(kit::View* parent, const QRectF& frame);
    // Hands `script` to the page once it has loaded (now, when it has). `done` hears the script's
    // answer; an answer that is not a number means the page did not draw (it is loaded again
    // once, then `done` hears what the second try gave). A newer draw replaces one not yet sent.
    void draw(const QString& script, std::function<void(const kit::Value&)> done);
    // Gives the page back to be kept (or lets it go, when it had not loaded or one is kept).
    void release();

    kit::WebView* view() const { return view_; }
    bool ready() const { return ready_; }
    // Runs when the page fails to load, and when a load ends (`loaded` true).
    std::function<void(bool loaded)> onLoadEnded;

    // kit::WebViewDelegate
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

private:
    QString address() const;
    void send();

    QString page_;
    QString blankScript_;
    QPointer<kit::WebView> view_;
    bool ready_ = false;
    bool reloaded_ = false;
    QString pending_;
    std::function<void(const kit::Value&)> done_;
    quint64 turn_ = 0;
};
