#include "House/HouseNewToListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "House/HouseNewsDetailsVC.h"
#include "House/HouseNewsViewController.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Animation.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

const QString kTabTitles[] = {QStringLiteral("每日看点"), QStringLiteral("测评"), QStringLiteral("导购"),
                              QStringLiteral("资讯")};

}  // namespace

HouseNewToListVC::HouseNewToListVC() = default;

HouseNewToListVC::~HouseNewToListVC()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HouseNewToListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QSizeF screen = kit::Window::screenSize();
    const double w = screen.width();
    view()->setBackgroundColor(AppStyle::Colour::white);

    AppStyle::dressPushedScreen(this, QStringLiteral("楼市资讯"));

    // As tall as what is left under the bar: the pages are the screen less 108 points high.
    auto* switcher = new XLSwitchView(QRectF(0, 64, w, screen.height() - 64));
    switchView_ = switcher;

    for (int tag = 1; tag <= 4; ++tag) {
        auto* button = new kit::Button(QRectF(w / 4 * (tag - 1), 0, w / 4, 44));
        button->setTag(tag);
        AppStyle::buttonTitle(button, AppStyle::Font::button(16));
        button->setTitle(kTabTitles[tag - 1], kit::Control::Normal);
        button->setTitleColor(AppStyle::Colour::faint, kit::Control::Normal);
        button->setTitleColor(AppStyle::Colour::price, kit::Control::Selected);
        button->setBackgroundColor(AppStyle::Colour::white);
        kit::onTap(button, this, &HouseNewToListVC::selectedWithBtn);
        switcher->addSubview(button);
    }
    switcher->setBackgroundColor(AppStyle::Colour::clear);
    switcher->setDelegate(std::static_pointer_cast<HouseNewToListVC>(shared_from_this()));
    kit::NotificationCenter::defaultCenter().addObserver(
        this, HouseNewsNotification::todetails, [this](const kit::Notification& note) { todetail(note.userInfo); });

    auto* separator = new kit::Label(QRectF(0, 44, w, 2));
    separator->setBackgroundColor(AppStyle::Colour::hairline);
    switcher->addSubview(separator);

    auto* indicator = new kit::Label(QRectF());
    indicator->setBackgroundColor(AppStyle::Colour::red);
    if (informationType_ >= 1 && informationType_ <= 4)
        indicator->setFrame(QRectF(w / 4 * (informationType_ - 1), 44, w / 4, 2));
    switcher->addSubview(indicator);
    lineLabel = indicator;
    if (kit::Button* current = tabButton(informationType_))
        current->setSelected(true);

    view()->addSubview(switcher);
    switcher->createUserInterface();
    // The switch view's own title strip lies under the tab buttons; keep them on top.
    for (int tag = 1; tag <= 4; ++tag)
        if (kit::Button* button = tabButton(tag))
            button->raise();
    separator->raise();
    indicator->raise();
}

kit::Button* HouseNewToListVC::tabButton(int tag) const
{
    if (!switchView_ || tag < 1 || tag > 4)
        return nullptr;
    for (kit::View* v : switchView_->subviews()) {
        if (v->tag() == tag)
            if (auto* button = dynamic_cast<kit::Button*>(v))
                return button;
    }
    return nullptr;
}

void HouseNewToListVC::leftBarBtnAction(kit::Control*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseNewToListVC::selectTab(int tag)
{
    for (int t = 1; t <= 4; ++t)
        if (kit::Button* button = tabButton(t))
            button->setSelected(t == tag);
}

void HouseNewToListVC::selectedWithBtn(kit::Button* sender)
{
    if (!sender || !switchView_)
        return;
    const double w = kit::Window::screenSize().width();
    const int tag = sender->tag();
    const QRectF target(sender->frame().x(), 44, sender->frame().width(), 2);
    kit::animate(0.2, [this, target] {
        if (lineLabel)
            lineLabel->setFrame(target);
    });
    if (lineLabel)
        lineLabel->setFrame(QRectF(w / 4 * (tag - 1), 44, w / 4, 2));
    selectTab(tag);
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::forType(tag), QString::number(tag));
    const int page = tag >= 1 && tag <= 3 ? tag - 1 : 3;
    switchView_->contentScrollView()->setContentOffset(QPointF(view()->frame().width() * page, 0), true);
}

void HouseNewToListVC::isScroll(int tag)
{
    const double w = kit::Window::screenSize().width();
    const int index = tag >= 100 && tag <= 102 ? tag - 100 : 3;
    if (lineLabel)
        lineLabel->setFrame(QRectF(w / 4 * index, 44, w / 4, 2));
    selectTab(index + 1);
    const QString object = tag >= 100 && tag <= 102 ? QString::number(index + 1) : QString::number(tag - 99);
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::forType(index + 1), object);
}

void HouseNewToListVC::todetail(const kit::Value& userInfo)
{
    auto article = std::make_shared<HouseNewsDetailsVC>();
    article->setInfoDic(userInfo);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(article, true);
}

int HouseNewToListVC::numberOfItemsInSwitchView(XLSwitchView*)
{
    return 4;
}

kit::Ref<kit::ViewController> HouseNewToListVC::switchView(XLSwitchView*, int withViewOfItem)
{
    auto page = std::make_shared<HouseNewsViewController>();
    page->setInformationType(withViewOfItem + 1);
    page->setTitle(kTabTitles[withViewOfItem % 4]);
    return page;
}
