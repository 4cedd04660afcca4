#pragma once

#include "AppShell/Widgets/TabStrip.h"
#include "AppShell/Widgets/XLSwitchView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "楼市资讯": four tabs of market news ("每日看点", "测评", "导购", "资讯") over paging list
// pages. A tab tap or a swipe reloads that tab; a tapped row opens the article.
class HouseNewToListVC : public kit::ViewController, public XLSwitchViewDelegate {
    Q_OBJECT

public:
    HouseNewToListVC();
    ~HouseNewToListVC() override;

    // The tab the indicator stands under at first (1 to 4).
    void setInformationType(int value) { informationType_ = value; }
    int informationType() const { return informationType_; }

    void viewDidLoad() override;

    void leftBarBtnAction(kit::Control* sender);
    void selectedWithBtn(kit::Button* sender);
    void todetail(const kit::Value& userInfo);

    // XLSwitchViewDelegate
    int numberOfItemsInSwitchView(XLSwitchView* view) override;
    kit::Ref<kit::ViewController> switchView(XLSwitchView* view, int withViewOfItem) override;
    void isScroll(int tag) override;

    // Outlets of the layout: the pager and the tabs over its own title strip.
    QPointer<XLSwitchView> switchView_;
    QPointer<TabStrip> tabs_;
    // The tab buttons, by tag 1 to 4.
    kit::Button* tabButton(int tag) const;

private:
    int informationType_ = 0;
};

// The layout "HouseNewToListVC": the pager under the bar and, over its top, the four tabs with
// their underline (under the tab of the type the screen opens on).
void buildHouseNewToListVC(HouseNewToListVC* controller);
