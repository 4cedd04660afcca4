#include "BarButtonItem.h"

#include "View.h"

namespace kit {

// The item keeps its custom view while no bar shows it; a view in a bar belongs to the bar.
BarButtonItem::~BarButtonItem()
{
    if (customView_ && !customView_->parentWidget())
        delete customView_.data();
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(View* view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->setCustomView(view);
    return item;
}

void BarButtonItem::setCustomView(View* view)
{
    customView_ = view;
    width_ = view ? view->frame().width() : 0;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const QString& title, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = title;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = std::make_shared<BarButtonItem>();
    item->fixedSpace_ = true;
    item->width_ = width;
    return item;
}

}  // namespace kit
