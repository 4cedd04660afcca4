#pragma once

#include "Image.h"
#include "View.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace kit {

class View;

// An item of a navigation bar: a custom view, a title or an image with an action, or a fixed
// space of some width (negative widths pull the neighbouring item towards the edge).
class BarButtonItem {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<BarButtonItem> withCustomView(View* view);
    static std::shared_ptr<BarButtonItem> withTitle(const QString& title, Action action);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    View* customView() const { return customView_; }
    QString title() const { return title_; }
    Image image() const { return image_; }
    bool isFixedSpace() const { return fixedSpace_; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const Action& action() const { return action_; }
    int tag = 0;

    BarButtonItem() = default;
    // The item owns its custom view while no bar holds it, so it is not copied.
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;
    virtual ~BarButtonItem();

protected:
    void setCustomView(View* view);

private:
    QPointer<View> customView_;
    QString title_;
    Image image_;
    bool fixedSpace_ = false;
    double width_ = 0;
    bool enabled_ = true;
    Action action_;
};

using BarButtonItems = std::vector<std::shared_ptr<BarButtonItem>>;

// What a screen shows in the navigation bar while it is on top.
class NavigationItem {
public:
    QString title;
    QPointer<View> titleView;
    BarButtonItems leftBarButtonItems;
    BarButtonItems rightBarButtonItems;
    bool hidesBackButton = false;
    // Shown by the next screen as its back button, when it has no left item of its own.
    std::shared_ptr<BarButtonItem> backBarButtonItem;

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const
    {
        return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front();
    }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const
    {
        return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front();
    }
    void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item)
    {
        leftBarButtonItems.clear();
        if (item)
            leftBarButtonItems.push_back(item);
    }
    void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item)
    {
        rightBarButtonItems.clear();
        if (item)
            rightBarButtonItems.push_back(item);
    }
};

}  // namespace kit
