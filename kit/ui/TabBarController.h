#pragma once

#include "Control.h"
#include "Font.h"
#include "ViewController.h"

#include <functional>
#include <vector>

namespace kit {

class TabBarController;

// The bar at the bottom of a tab controller: one button per screen, each with its item's
// picture (the selected picture while selected), title and badge. Views may be added to the
// bar (a dot found by its tag, say).
class TabBar : public View {
    Q_OBJECT

public:
    // The bar's height in points: a tab's page stops where it begins.
    static constexpr double kHeight = 49;

    struct Appearance {
        QFont titleFont = Font::system(10);
        QColor titleColor = QColor(146, 146, 146);
        QColor selectedTitleColor = QColor(0, 122, 255);
    };
    // The shared title look of every tab item.
    static Appearance& appearance();

    explicit TabBar(const QRectF& frame);

    void setItems(const std::vector<TabBarItem*>& items);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    void setBackgroundImage(const Image& image);
    // The button of one item (for tests and for screens that place things on it).
    Control* buttonAt(int index) const;
    int count() const { return static_cast<int>(buttons_.size()); }

    std::function<void(int)> onTap;

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    std::vector<Control*> buttons_;
    std::vector<TabBarItem*> items_;
    int selected_ = 0;
    Image background_;
};

// Screens side by side, one shown at a time, chosen with the tab bar. Tapping an item first
// tells tabBarDidSelectItem (the selection has not changed yet), then switches; tapping the
// selected item of a navigation stack goes back to its root.
class TabBarController : public ViewController {
    Q_OBJECT

public:
    TabBarController();

    void setViewControllers(const std::vector<Ref<ViewController>>& controllers);
    const std::vector<Ref<ViewController>>& viewControllers() const { return controllers_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    TabBar* tabBar();
    void setTabBarHidden(bool hidden);
    bool isTabBarHidden() const { return tabBarHidden_; }
    void refreshTabBar();

    // The tab bar's report of a tapped item, before the selection changes.
    virtual void tabBarDidSelectItem(TabBar* tabBar, TabBarItem& item);
    std::function<bool(ViewController*)> shouldSelectViewController;
    std::function<void(ViewController*)> didSelectViewController;

    // Plays a tap on the item at `index` as a person would make it.
    void tapItem(int index);

    void loadView() override;

protected:
    void forwardAppearance(bool appearing, bool animated, bool begin) override;

private:
    void show(int index);

    std::vector<Ref<ViewController>> controllers_;
    int selected_ = 0;
    TabBar* bar_ = nullptr;
    View* content_ = nullptr;
    bool tabBarHidden_ = false;
};

}  // namespace kit
