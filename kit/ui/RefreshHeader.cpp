#include "RefreshHeader.h"

#include "Font.h"
#include "Label.h"
#include "RefreshControl.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Format.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace kit {

namespace {

const QColor kTextColour(90, 90, 90);
constexpr double kSpinInterval = 1.0 / 12.0;

QHash<QString, double>& lastUpdates()
{
    static QHash<QString, double> times;
    return times;
}

}  // namespace

RefreshHeader* RefreshHeader::attach(ScrollView* scrollView, std::function<void()> onRefresh)
{
    if (!scrollView)
        return nullptr;
    RefreshHeader* header = of(scrollView);
    if (!header) {
        header = new RefreshHeader();
        scrollView->addSubview(header);
    }
    header->setRefreshingCallback(std::move(onRefresh));
    return header;
}

RefreshHeader* RefreshHeader::of(const ScrollView* scrollView)
{
    return scrollView ? scrollView->findChild<RefreshHeader*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString RefreshHeader::textForState(State state)
{
    switch (state) {
    case State::Normal: return QStringLiteral("上拉刷新");
    case State::Pulling: return QStringLiteral("松开立即刷新");
    case State::Refreshing: return QStringLiteral("正在刷新...");
    }
    return QString();
}

QString RefreshHeader::lastUpdatedText(Date date)
{
    return stringWithFormat(QStringLiteral("最后更新：%@"), {dates::format(date, QStringLiteral("yyyy-MM-dd HH:mm"))});
}

void RefreshHeader::drawArrow(QPainter& painter, const QRectF& rect, bool up, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double cx = rect.center().x();
    const double tip = up ? rect.top() + 1 : rect.bottom() - 1;
    const double tail = up ? rect.bottom() - 1 : rect.top() + 1;
    const double wing = up ? 6 : -6;
    painter.drawLine(QPointF(cx, tail), QPointF(cx, tip));
    QPainterPath head;
    head.moveTo(cx - 5, tip + wing);
    head.lineTo(cx, tip);
    head.lineTo(cx + 5, tip + wing);
    painter.drawPath(head);
    painter.restore();
}

RefreshHeader::RefreshHeader() : View(QRectF(0, -kHeight, 320, kHeight))
{
    // Touches fall through to the scroll view, so a drag that starts on it moves the content.
    setUserInteractionEnabled(false);
    stateLabel_ = new Label();
    stateLabel_->setFont(Font::boldSystem(13));
    stateLabel_->setTextColor(kTextColour);
    stateLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(stateLabel_);
    timeLabel_ = new Label();
    timeLabel_->setFont(Font::system(12));
    timeLabel_->setTextColor(kTextColour);
    timeLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(timeLabel_);
    updateTexts();
}

RefreshHeader::~RefreshHeader()
{
    if (spinner_)
        spinner_->invalidate();
}

ScrollView* RefreshHeader::scrollView() const
{
    return dynamic_cast<ScrollView*>(parentWidget());
}

std::optional<Date> RefreshHeader::lastUpdatedTime() const
{
    const auto it = lastUpdates().constFind(lastUpdatedTimeKey_);
    if (it == lastUpdates().constEnd())
        return std::nullopt;
    return Date::fromSeconds(it.value());
}

void RefreshHeader::setLastUpdatedTimeKey(const QString& key)
{
    lastUpdatedTimeKey_ = key;
    updateTexts();
}

QRectF RefreshHeader::frameInContent(const ScrollView& scrollView) const
{
    return QRectF(0, -kHeight, scrollView.frame().width(), kHeight);
}

void RefreshHeader::beginRefreshing()
{
    if (state_ == State::Refreshing)
        return;
    ScrollView* sv = scrollView();
    if (!sv || !sv->isVisible()) {
        pendingBegin_ = true;
        return;
    }
    setState(State::Refreshing, true);
}

void RefreshHeader::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    if (pendingBegin_) {
        pendingBegin_ = false;
        beginRefreshing();
    }
}

void RefreshHeader::endRefreshing()
{
    pendingBegin_ = false;
    if (state_ != State::Refreshing)
        return;
    lastUpdates().insert(lastUpdatedTimeKey_, Clock::now());
    setState(State::Normal, true);
}

void RefreshHeader::scrollViewDidScroll(ScrollView& sv)
{
    if (state_ == State::Refreshing || isHidden())
        return;
    const double pull = -(sv.contentOffset().y() + sv.contentInset().top);
    if (sv.isDragging()) {
        if (state_ == State::Normal && pull > kHeight)
            setState(State::Pulling, false);
        else if (state_ == State::Pulling && pull <= kHeight)
            setState(State::Normal, false);
    }
}

void RefreshHeader::scrollViewWillEndDragging(ScrollView&)
{
    if (state_ == State::Pulling && !isHidden())
        setState(State::Refreshing, false);
}

void RefreshHeader::setState(State state, bool fromCode)
{
    const State previous = state_;
    if (previous == state)
        return;
    state_ = state;
    updateTexts();
    ScrollView* sv = scrollView();
    if (spinner_)
        spinner_->invalidate();
    spinner_.reset();
    if (state == State::Refreshing) {
        QPointer<RefreshHeader> self(this);
        spinner_ = Timer::scheduled(kSpinInterval, true, [self](Timer& timer) {
            if (!self) {
                timer.invalidate();
                return;
            }
            if (self->isVisible())
                self->update();
        });
        if (sv) {
            EdgeInsets inset = sv->contentInset();
            inset.top += kHeight;
            addedInset_ = kHeight;
            sv->setContentInset(inset);
            // Let go past the header, the scroll view settles on it by itself; from code, move there.
            if (fromCode && !sv->isDragging())
                sv->setContentOffset(QPointF(sv->contentOffset().x(), -inset.top), true);
        }
        const auto callback = onRefresh_;
        if (callback && self)
            callback();
        return;
    }
    if (previous == State::Refreshing && sv) {
        EdgeInsets inset = sv->contentInset();
        inset.top -= addedInset_;
        addedInset_ = 0;
        sv->setContentInset(inset);
        // A refresh that ends while the slide to the header is still under way (a quick reply to
        // a refresh begun from code) must also stop that slide, or the list parks under the header.
        const double top = -inset.top;
        const std::optional<QPointF> heading = sv->animationTarget();
        if (!sv->isDragging() && (sv->contentOffset().y() < top || (heading && heading->y() < top)))
            sv->setContentOffset(QPointF(sv->contentOffset().x(), std::max(sv->contentOffset().y(), top)), true);
    }
}

void RefreshHeader::updateTexts()
{
    stateLabel_->setText(textForState(state_));
    const std::optional<Date> last = lastUpdatedTime();
    timeLabel_->setText(last ? lastUpdatedText(*last) : QString());
    timeLabel_->setHidden(!last);
    setNeedsLayout();
    update();
}

void RefreshHeader::layoutSubviews()
{
    const double w = frame().width();
    if (timeLabel_->isHidden()) {
        stateLabel_->setFrame(QRectF(0, 0, w, kHeight));
    } else {
        stateLabel_->setFrame(QRectF(0, 12, w, 20));
        timeLabel_->setFrame(QRectF(0, 34, w, 18));
    }
}

void RefreshHeader::drawRect(QPainter& painter, const QRectF& rect)
{
    const QRectF mark(rect.center().x() - 100 - 8, rect.center().y() - 14, 16, 28);
    if (state_ == State::Refreshing) {
        const int phase = static_cast<int>(std::fmod(std::floor(Clock::now() / kSpinInterval), 12.0));
        RefreshControl::drawSpinner(painter, mark.center(), 10, kTextColour, phase);
    } else {
        drawArrow(painter, mark, state_ == State::Pulling, kTextColour);
    }
}

}  // namespace kit
