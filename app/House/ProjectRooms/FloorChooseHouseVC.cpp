#include "House/ProjectRooms/FloorChooseHouseVC.h"

#include "House/ProjectRooms/HouseRoomVC.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

using kit::Value;

namespace {

QString queryText(const Value& value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(value)));
}

}  // namespace

FloorChooseHouseVC::FloorChooseHouseVC() = default;

QString FloorChooseHouseVC::pageAddress() const
{
    // Values are escaped: a building id is the page's to read, not a way to add query keys.
    return ApiServerRoot() +
        kit::stringWithFormat(QStringLiteral("app/html/sand-map.html?hid=%@&ios=1&islink=ios&bid=%@"),
                              {queryText(dataDic_[QStringLiteral("hid")]), queryText(dataDic_[QStringLiteral("bid")])});
}

QString FloorChooseHouseVC::screenTitle() const
{
    const Value title = dataDic_[QStringLiteral("title")];
    return CellText::changeString(title.isAbsent() ? dataDic_[QStringLiteral("name")] : title);
}

void FloorChooseHouseVC::loadView()
{
    floorWebView = AppStyle::Page::webPage(this);
}

void FloorChooseHouseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QString title = screenTitle();
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    AppStyle::dressPushedScreen(this, title, bar);
    auto choose = CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("户型选房"), QString(), QString(), QRectF(0, 0, 80, 30),
        kit::guarded(this, [this](kit::Button&) { houseTypeChoose(); }), AppStyle::Colour::price,
        AppStyle::Font::button(16));
    navigationItem().rightBarButtonItems = {kit::BarButtonItem::fixedSpace(-10), choose};

    if (floorWebView) {
        floorWebView->setDelegate(this);
        floorWebView->loadRequest(pageAddress(), kit::WebView::CachePolicy::ReloadIgnoringLocalCacheData);
    }
}

void FloorChooseHouseVC::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void FloorChooseHouseVC::houseTypeChoose()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    // Back and forth between the two choices reuses the screen below instead of stacking more.
    if (stack.size() >= 2 && stack.back().get() == this &&
        Screens::opener().isRoomSubscription(stack[stack.size() - 2].get())) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    auto choice = Screens::opener().roomSubscription(CellText::changeString(dataDic_[QStringLiteral("hid")]),
                                                     dataDic_[QStringLiteral("htype")].intValue(), dataDic_);
    navigation->pushViewController(choice, true);
}

QStringList FloorChooseHouseVC::buildingLinkParts(const QString& url)
{
    QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(u':');
    if (parts.size() >= 2 && parts.first() == u"testapp")
        return parts;
    return {};
}

bool FloorChooseHouseVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    const QStringList parts = buildingLinkParts(url);
    if (parts.isEmpty())
        return true;
    gotoHouse(parts);
    return false;
}

void FloorChooseHouseVC::gotoHouse(const QStringList& parts)
{
    if (parts.size() < 2)
        return;
    // The phone as the opener gave it: a JSON null reads "<null>", which the grid answers with
    // "暂无电话"; a project without a phone has none to dial.
    Value phone;
    const Value given = dataDic_[QStringLiteral("phone")];
    if (!given.isAbsent()) {
        QString text = kit::stringWithFormat(QStringLiteral("%@"), {given});
        text.replace(QStringLiteral("转"), QStringLiteral(","));
        text.remove(u' ');
        phone = Value(text);
    }
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setBid(parts[1]);
    grid->setHtype(dataDic_[QStringLiteral("htype")].intValue());
    grid->setHouseDic(dataDic_);
    grid->setPhoneNum(phone);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(grid, true);
}
