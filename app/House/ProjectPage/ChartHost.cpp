#include "House/ProjectPage/ChartHost.h"

#include "kit/foundation/Guarded.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QUrl>

#include <utility>

namespace {

// The kept page of each file, hidden in the window; it goes with the window.
QHash<QString, QPointer<kit::WebView>>& keptPages()
{
    static QHash<QString, QPointer<kit::WebView>> kept;
    return kept;
}

int& made()
{
    static int count = 0;
    return count;
}

}  // namespace

ChartHost::ChartHost(QString page, QString blankScript) : page_(std::move(page)), blankScript_(std::move(blankScript))
{
}

ChartHost::~ChartHost()
{
    release();
}

bool ChartHost::available()
{
    static const bool prepared = QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
    return prepared;
}

int ChartHost::pagesMade()
{
    return made();
}

QString ChartHost::address() const
{
    return QUrl::fromLocalFile(QDir(kit::Paths::resources()).filePath(page_)).toString();
}

bool ChartHost::take(kit::View* parent)
{
    if (view_ || !available() || !parent)
        return view_ != nullptr;
    kit::WebView* web = keptPages().take(page_);
    if (!web)
        return false;
    web->removeFromSuperview();
    web->setDelegate(this);
    parent->addSubview(web);
    view_ = web;
    ready_ = true;
    reloaded_ = false;
    return true;
}

void ChartHost::takeOrMake(kit::View* parent, const QRectF& frame)
{
    if (view_ || !available() || !parent || take(parent))
        return;
    auto* web = new kit::WebView(frame);
    ++made();
    web->setDelegate(this);
    // A chart is drawn to fit: the wheel over it scrolls the page it sits in.
    web->setScrollEnabled(false);
    web->setHidden(true);
    parent->addSubview(web);
    view_ = web;
    ready_ = false;
    reloaded_ = false;
    web->loadRequest(address());
}

void ChartHost::draw(const QString& script, std::function<void(const kit::Value&)> done)
{
    pending_ = script;
    done_ = std::move(done);
    send();
}

void ChartHost::send()
{
    if (!view_ || !ready_ || pending_.isEmpty())
        return;
    const quint64 turn = ++turn_;
    auto answered = kit::guarded(this, [this, turn](const kit::Value& answer) {
        if (turn != turn_)
            return;
        if (!answer.isNumber() && view_ && !reloaded_) {
            // A kept page that no longer draws: loaded afresh, once, and the series sent again.
            reloaded_ = true;
            ready_ = false;
            view_->loadRequest(address());
            return;
        }
        pending_.clear();
        if (auto done = std::exchange(done_, nullptr))
            done(answer);
    });
    view_->evaluateJavaScript(pending_, answered);
}

void ChartHost::release()
{
    ++turn_;  // an answer still on its way is nobody's now
    pending_.clear();
    done_ = nullptr;
    kit::WebView* web = std::exchange(view_, nullptr);
    if (!web)
        return;
    kit::Window* window = kit::Window::keyWindow();
    QPointer<kit::WebView>& kept = keptPages()[page_];
    if (!ready_ || kept || !window) {
        delete web;
        return;
    }
    // Blank until the next series, so that no screen shows another project's prices.
    web->evaluateJavaScript(blankScript_);
    web->removeFromSuperview();
    web->setHidden(true);
    window->addSubview(web);
    kept = web;
}

void ChartHost::webViewDidFinishLoad(kit::WebView& webView)
{
    if (&webView != view_.data())
        return;
    ready_ = true;
    send();
    if (onLoadEnded)
        onLoadEnded(true);
}

void ChartHost::didFailLoadWithError(kit::WebView& webView, const kit::Error&)
{
    if (&webView != view_.data())
        return;
    if (onLoadEnded)
        onLoadEnded(false);
}
