#include "BarButtonItem.h"

#include "View.h"

namespace kit {

BarButtonItem::~BarButtonItem() = default;

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(View* view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = view;
    if (view)
        item->width_ = view->frame().width();
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const QString& title, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = title;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(const Image& image, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = image;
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
