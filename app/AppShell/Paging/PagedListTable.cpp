#include "PagedListTable.h"

#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"

#include <algorithm>
#include <memory>
#include <optional>

PagedListTable::PagedListTable(int pageSize) : list_(pageSize) {}

PagedListTable::PagedListTable(PagedList::Growing growing) : list_(growing) {}

PagedListTable::~PagedListTable()
{
    // The header and the footer live with the table, which may outlive the screen: a load still
    // under way stops its control (the screen, going too, is not told).
    if (const auto& pending = list_.pending())
        stopControl(pending->load);
    if (table_) {
        if (kit::RefreshHeader* header = kit::RefreshHeader::of(table_))
            header->setRefreshingCallback({});
        if (kit::RefreshFooter* footer = kit::RefreshFooter::of(table_))
            footer->setRefreshingCallback({});
    }
}

void PagedListTable::attach(kit::TableView* table, Fetch fetch, Ended ended)
{
    table_ = table;
    fetch_ = std::move(fetch);
    ended_ = std::move(ended);
    if (!table)
        return;
    // The callbacks are cleared when this binding goes, so `this` is never called after.
    kit::RefreshHeader::attach(table, [this] { start(PagedList::Load::Refresh); });
    kit::RefreshFooter::attach(table, [this] { start(PagedList::Load::More); });
}

void PagedListTable::loadFirstPage()
{
    start(PagedList::Load::First);
}

void PagedListTable::reload()
{
    kit::RefreshHeader* header = table_ ? kit::RefreshHeader::of(table_) : nullptr;
    // A header already spinning would not call back again: the new load is started here.
    if (header && !header->isRefreshing() && table_->isVisible()) {
        header->beginRefreshing();
        return;
    }
    start(PagedList::Load::Refresh);
}

void PagedListTable::loadMore()
{
    kit::RefreshFooter* footer = table_ ? kit::RefreshFooter::of(table_) : nullptr;
    if (footer && !footer->isRefreshing() && !footer->isHidden()) {
        footer->beginRefreshing();
        return;
    }
    start(PagedList::Load::More);
}

void PagedListTable::start(PagedList::Load load)
{
    // A load still under way ends here and its reply will be dropped. Its header or footer stops,
    // unless the new load is of the same kind: that one keeps it spinning until it ends itself.
    const std::optional<PagedList::Request> replaced = list_.pending();
    const PagedList::Request request = list_.begin(load);
    if (replaced)
        end(replaced->load, replaced->load == load);
    if (fetch_)
        fetch_(request);
}

PagedList::Outcome PagedListTable::arrived(quint64 ticket, const kit::Value& pageRows, std::optional<qint64> total)
{
    const std::optional<PagedList::Request> pending = list_.pending();
    const PagedList::Outcome outcome = list_.arrived(ticket, pageRows, total);
    if (outcome == PagedList::Outcome::Dropped)
        return outcome;
    end(pending->load);
    if (table_)
        table_->reloadData();
    // A load-more of a growing list replaces the rows too, but keeps the list where it is.
    if (pending->load != PagedList::Load::More)
        showFromTop();
    updateEmptyNotice();
    updateFooter();
    return outcome;
}

PagedList::Outcome PagedListTable::failed(quint64 ticket)
{
    const std::optional<PagedList::Request> pending = list_.pending();
    const PagedList::Outcome outcome = list_.failed(ticket);
    if (outcome != PagedList::Outcome::Dropped)
        end(pending->load);
    return outcome;
}

void PagedListTable::clear()
{
    list_.clear();
    if (table_)
        table_->reloadData();
    updateEmptyNotice();
    updateFooter();
}

void PagedListTable::setEmptyText(const QString& text)
{
    emptyText_ = text;
    updateEmptyNotice();
}

kit::Label* PagedListTable::emptyNotice() const
{
    return emptyNotice_ && !emptyNotice_->isHidden() ? emptyNotice_.data() : nullptr;
}

void PagedListTable::showFromTop()
{
    // A finger on the list keeps it; it bounces back into the new rows when let go.
    if (!table_ || table_->isDragging())
        return;
    // A list still gliding down from a refresh begun from code, or resting further down, jumps:
    // a glide would pass over the empty space. One above its top (the header sliding away after
    // a pull-down) is already heading there.
    const double top = -table_->contentInset().top;
    const std::optional<QPointF> heading = table_->animationTarget();
    if (table_->contentOffset().y() > top || (heading && heading->y() > top))
        table_->setContentOffset(QPointF(table_->contentOffset().x(), top));
}

void PagedListTable::updateEmptyNotice()
{
    const bool shown = table_ && !emptyText_.isEmpty() && list_.foundNothing();
    if (!shown) {
        if (emptyNotice_)
            emptyNotice_->setHidden(true);
        return;
    }
    const double width = table_->frame().width();
    if (!emptyNotice_) {
        emptyNotice_ = makeListHeading(width, emptyText_);
        // In the content, so that it moves with a pull-down like the rows it stands for.
        table_->addSubview(emptyNotice_);
    }
    kit::View* header = table_->tableHeaderView();
    const double y = header && !header->isHidden() ? header->frame().height() : 0;
    emptyNotice_->setFrame(QRectF(0, y, width, emptyNotice_->frame().height()));
    emptyNotice_->setText(emptyText_);
    emptyNotice_->setHidden(false);
}

void PagedListTable::updateFooter()
{
    kit::RefreshFooter* footer = table_ ? kit::RefreshFooter::of(table_) : nullptr;
    if (!footer)
        return;
    if (list_.atEnd()) {
        if (!footer->isHidden()) {
            footer->setHidden(true);
            footerHiddenAtEnd_ = true;
        }
    } else if (footerHiddenAtEnd_) {
        footer->setHidden(false);
        footerHiddenAtEnd_ = false;
    }
}

void PagedListTable::end(PagedList::Load load, bool keepControl)
{
    if (!keepControl)
        stopControl(load);
    if (ended_)
        ended_(load);
}

void PagedListTable::stopControl(PagedList::Load load)
{
    switch (load) {
    case PagedList::Load::First: break;
    case PagedList::Load::Refresh: endHeader(); break;
    case PagedList::Load::More:
        if (kit::RefreshFooter* footer = table_ ? kit::RefreshFooter::of(table_) : nullptr)
            footer->endRefreshing();
        break;
    }
}

void PagedListTable::endHeader()
{
    kit::RefreshHeader* header = table_ ? kit::RefreshHeader::of(table_) : nullptr;
    if (!header || !header->isRefreshing())
        return;
    header->endRefreshing();
    // A refresh begun from code glides the list down to show the header; a reply that comes back
    // while that glide is still under way must not leave the list parked there.
    if (table_->isDragging())
        return;
    const double top = -table_->contentInset().top;
    table_->setContentOffset(QPointF(table_->contentOffset().x(), std::max(table_->contentOffset().y(), top)), true);
}
