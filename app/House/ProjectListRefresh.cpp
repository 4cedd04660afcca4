#include "ProjectListRefresh.h"

#include "kit/ui/RefreshHeader.h"

#include <algorithm>

void endHeaderRefreshing(kit::TableView* table)
{
    if (!table)
        return;
    kit::RefreshHeader* header = kit::RefreshHeader::of(table);
    if (!header || !header->isRefreshing())
        return;
    header->endRefreshing();
    if (table->isDragging())
        return;
    const double top = -table->contentInset().top;
    // A new glide replaces the one still heading for the header.
    table->setContentOffset(QPointF(table->contentOffset().x(), std::max(table->contentOffset().y(), top)), true);
}
