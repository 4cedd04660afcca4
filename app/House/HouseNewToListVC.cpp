/*
 * Keeps the news tabs and the swipeable pages in step. A tapped tab moves the underline, posts the
 * notification for that news type and scrolls the pager; a settled swipe arrives through isScroll
 * and does the same without scrolling, as the page is already in place. The controller also
 * supplies the pager's pages as its delegate, and pushes the article screen when a details
 * notification comes in.
 */
#include "House/HouseNewToListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/HouseNewToListVCModel.h"
#include "House/HouseNewsViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"

HouseNewToListVC::HouseNewToListVC() = default;

HouseNewToListVC::~HouseNewToListVC()
{
    // The observer's lambda captures this, so it must be gone before the controller is.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HouseNewToListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    view()->setBackgroundColor(AppStyle::Colour::white);

    AppStyle::dressPushedScreen(this, QStringLiteral("楼市资讯"));

    // This fills tabs_ and switchView_, which the lines below use without checks. It also reads
    // informationType(), so the type has to be set before the view loads.
    buildHouseNewToListVC(this);
    tabs_->onChoose(this, [this](int index) { selectedWithBtn(tabs_->tab(index)); });
    // shared_from_this() needs the controller to be held by a shared_ptr already when its view
    // loads.
    switchView_->setDelegate(std::static_pointer_cast<HouseNewToListVC>(shared_from_this()));
    kit::NotificationCenter::defaultCenter().addObserver(
        this, HouseNewsNotification::todetails, [this](const kit::Notification& note) { todetail(note.userInfo); });

    view()->addSubview(switchView_);
    switchView_->createUserInterface();
    // The switch view's own title strip lies under the tabs; keep them on top.
    tabs_->raise();
}

kit::Button* HouseNewToListVC::tabButton(int tag) const
{
    return tabs_ ? tabs_->tab(tag - 1) : nullptr;
}

void HouseNewToListVC::leftBarBtnAction(kit::Control*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseNewToListVC::selectedWithBtn(kit::Button* sender)
{
    if (!sender || !switchView_)
        return;
    const int tag = sender->tag();
    tabs_->choose(tag - 1);
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::forType(tag), QString::number(tag));
    // Tab 3 is page 2, so on a 375-point view the pager scrolls to x 750.
    const int page = HouseNewToListVCModel::pageOfTab(tag);
    switchView_->contentScrollView()->setContentOffset(QPointF(view()->frame().width() * page, 0), true);
}

void HouseNewToListVC::isScroll(int tag)
{
    // Title tag 101 becomes tab 2, which is index 1 in the strip, as the strip counts from 0.
    const int tab = HouseNewToListVCModel::tabOfSwipe(tag);
    tabs_->choose(tab - 1);
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::forType(tab),
                                                  HouseNewToListVCModel::swipeObject(tag));
}

void HouseNewToListVC::todetail(const kit::Value& userInfo)
{
    auto article = std::make_shared<HouseNewsDetailsVC>();
    // The article gets its data before the push, so it is in place when the screen is shown.
    article->setInfoDic(userInfo);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(article, true);
}

int HouseNewToListVC::numberOfItemsInSwitchView(XLSwitchView*)
{
    return HouseNewToListVCModel::kTabCount;
}

kit::Ref<kit::ViewController> HouseNewToListVC::switchView(XLSwitchView*, int withViewOfItem)
{
    auto page = std::make_shared<HouseNewsViewController>();
    // Items count from 0 and news types from 1, so item 0 loads type 1, matching the tag of its
    // tab.
    page->setInformationType(withViewOfItem + 1);
    page->setTitle(HouseNewToListVCModel::titles().at(withViewOfItem % HouseNewToListVCModel::kTabCount));
    return page;
}
