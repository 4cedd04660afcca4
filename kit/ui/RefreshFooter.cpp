#include "RefreshFooter.h"

#include "Font.h"
#include "Label.h"
#include "RefreshControl.h"
#include "RefreshHeader.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

const QColor kTextColour(90, 90, 90);
constexpr double kSpinInterval = 1.0 / 12.0;

}  // namespace

RefreshFooter* RefreshFooter::attach(ScrollView* scrollView, std::function<void()> onRefresh)
{
    if (!scrollView)
        return nullptr;
    RefreshFooter* footer = of(scrollView);
    if (!footer) {
        footer = new RefreshFooter();
        scrollView->addSubview(footer);
    }
    footer->setRefreshingCallback(std::move(onRefresh));
    return footer;
}

RefreshFooter* RefreshFooter::of(const ScrollView* scrollView)
{
    return scrollView ? scrollView->findChild<RefreshFooter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString RefreshFooter::textForState(State state)
{
    switch (state) {
    case State::Normal: return QStringLiteral("上拉加载更多");
    case State::Pulling: return QStringLiteral("松开立即加载");
    case State::Refreshing: return QStringLiteral("正在加载...");
    }
    return QString();
}

RefreshFooter::RefreshFooter() : View(QRectF(0, 0, 320, kHeight))
{
    setUserInteractionEnabled(false);
    stateLabel_ = new Label();
    stateLabel_->setFont(Font::boldSystem(13));
    stateLabel_->setTextColor(kTextColour);
    stateLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(stateLabel_);
    timeLabel_ = new Label();
    timeLabel_->setFont(Font::system(11));
    timeLabel_->setTextColor(kTextColour);
    timeLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(timeLabel_);
    updateTexts();
}

RefreshFooter::~RefreshFooter()
{
    if (spinner_)
        spinner_->invalidate();
}

ScrollView* RefreshFooter::scrollView() const
{
    return dynamic_cast<ScrollView*>(parentWidget());
}

void RefreshFooter::setShowsLastUpdatedTime(bool shows)
{
    showsTime_ = shows;
    updateTexts();
}

double RefreshFooter::visibleHeight(const ScrollView& sv) const
{
    const EdgeInsets inset = sv.contentInset();
    return sv.frame().height() - inset.top - (inset.bottom - addedInset_);
}

QRectF RefreshFooter::frameInContent(const ScrollView& sv) const
{
    return QRectF(0, std::max(sv.contentSize().height(), visibleHeight(sv)), sv.frame().width(), kHeight);
}

void RefreshFooter::beginRefreshing()
{
    setState(State::Refreshing, true);
}

void RefreshFooter::endRefreshing()
{
    if (state_ != State::Refreshing)
        return;
    lastUpdated_ = Date::now();
    setState(State::Normal, true);
}

void RefreshFooter::scrollViewDidScroll(ScrollView& sv)
{
    if (state_ == State::Refreshing || isHidden())
        return;
    // The offset at which the footer starts to come into view.
    const double start = std::max(sv.contentSize().height() - visibleHeight(sv), 0.0) - sv.contentInset().top;
    const double pull = sv.contentOffset().y() - start;
    if (sv.isDragging()) {
        if (state_ == State::Normal && pull > kHeight)
            setState(State::Pulling, false);
        else if (state_ == State::Pulling && pull <= kHeight)
            setState(State::Normal, false);
    }
}

void RefreshFooter::scrollViewWillEndDragging(ScrollView&)
{
    if (state_ == State::Pulling && !isHidden())
        setState(State::Refreshing, false);
}

void RefreshFooter::setState(State state, bool fromCode)
{
    const State previous = state_;
    if (previous == state)
        return;
    state_ = state;
    updateTexts();
    if (spinner_)
        spinner_->invalidate();
    spinner_.reset();
    ScrollView* sv = scrollView();
    if (state == State::Refreshing) {
        QPointer<RefreshFooter> self(this);
        spinner_ = Timer::scheduled(kSpinInterval, true, [self](Timer& timer) {
            if (!self) {
                timer.invalidate();
                return;
            }
            if (self->isVisible())
                self->update();
        });
        if (sv) {
            // Room for the footer under the content; under a short list, down to the view's bottom.
            const double added = kHeight + std::max(0.0, visibleHeight(*sv) - sv->contentSize().height());
            EdgeInsets inset = sv->contentInset();
            inset.bottom += added;
            addedInset_ = added;
            sv->setContentInset(inset);
            if (fromCode && !sv->isDragging())
                sv->setContentOffset(QPointF(sv->contentOffset().x(), sv->maximumContentOffset().y()), true);
        }
        const auto callback = onRefresh_;
        if (callback && self)
            callback();
        return;
    }
    if (previous == State::Refreshing && sv) {
        EdgeInsets inset = sv->contentInset();
        inset.bottom -= addedInset_;
        addedInset_ = 0;
        sv->setContentInset(inset);
        const double bottom = sv->maximumContentOffset().y();
        if (!sv->isDragging() && sv->contentOffset().y() > bottom)
            sv->setContentOffset(QPointF(sv->contentOffset().x(), bottom), true);
    }
}

void RefreshFooter::updateTexts()
{
    stateLabel_->setText(textForState(state_));
    const bool showTime = showsTime_ && lastUpdated_.has_value();
    timeLabel_->setText(showTime ? RefreshHeader::lastUpdatedText(*lastUpdated_) : QString());
    timeLabel_->setHidden(!showTime);
    setNeedsLayout();
    update();
}

void RefreshFooter::layoutSubviews()
{
    const double w = frame().width();
    if (timeLabel_->isHidden()) {
        stateLabel_->setFrame(QRectF(0, 0, w, kHeight));
    } else {
        stateLabel_->setFrame(QRectF(0, 4, w, 20));
        timeLabel_->setFrame(QRectF(0, 24, w, 16));
    }
}

void RefreshFooter::drawRect(QPainter& painter, const QRectF& rect)
{
    const QRectF mark(rect.center().x() - 100 - 8, rect.center().y() - 12, 16, 24);
    if (state_ == State::Refreshing) {
        const int phase = static_cast<int>(std::fmod(std::floor(Clock::now() / kSpinInterval), 12.0));
        RefreshControl::drawSpinner(painter, mark.center(), 9, kTextColour, phase);
    } else {
        RefreshHeader::drawArrow(painter, mark, state_ == State::Normal, kTextColour);
    }
}

}  // namespace kit
