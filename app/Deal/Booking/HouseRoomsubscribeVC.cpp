/*
 * Shows a project's unit types by group and leads on to a unit type, the building choice or a
 * phone call. The groups come either from the opener, in which case no request is sent, or from
 * the house detail reply; both ways end in buildTabs, which makes the tabs and then the row of
 * plans for the model's current index. A tap on a tab changes that index and rebuilds only the
 * row. The tags set on tabs and plans carry the position from the widget back to the model.
 */
#include "Deal/Booking/HouseRoomsubscribeVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Booking/BookingStyle.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

#include <QUrl>

using kit::Value;

void buildHouseRoomsubscribeVC(HouseRoomsubscribeVC* c);
kit::Button* buildUnitTypeTab(kit::View* strip, int index, const QString& title, bool chosen);
kit::Button* buildUnitTypePage(kit::ScrollView* row, int index, const QString& caption, const QString& imageUrl);

HouseRoomsubscribeVC::HouseRoomsubscribeVC() = default;

HouseRoomsubscribeVC::~HouseRoomsubscribeVC() = default;

void HouseRoomsubscribeVC::loadView()
{
    buildHouseRoomsubscribeVC(this);
}

void HouseRoomsubscribeVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Resets the group index and the loaded detail but keeps the groups the opener handed over, so
    // hasGroups() below still sees them.
    model_.start();
    AppStyle::dressPushedScreen(this, QStringLiteral("户型选房"));
    auto buildings = CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("楼栋选房"), QString(), QString(), QRectF(0, 0, 70, 30),
        [this](kit::Button& sender) { rightButtonPressed(&sender); }, AppStyle::Colour::black,
        AppStyle::Font::barButton());
    buildings->buttonView()->setBorder(0.5, AppStyle::Colour::border);
    buildings->buttonView()->setCornerRadius(4);
    navigationItem().setRightBarButtonItem(buildings);
    kit::onTap(btn_call, this, &HouseRoomsubscribeVC::TheCallFloor);
    if (model_.hasGroups()) {
        buildTabs();
        return;
    }
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    // Signed out, the account fields go as empty strings, so values left in the store from an
    // earlier session are not sent.
    const auto stored = [signedIn](const QString& key) {
        return signedIn ? UserDefaults::readUserDefaultObjectValueForKey(key) : Value(QString());
    };
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getHouseDetailWithStatus, this,
                           [this](bool status, const Value& result) { getHouseDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postHouseDetailWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                        model_.hid(), QString(), stored(UserDefaultKey::usercod), model_.htype());
}

void HouseRoomsubscribeVC::getHouseDetailWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result);
    if (!reply)
        return;
    // The model takes in the detail even when it brings no groups; only the tabs depend on the
    // answer.
    if (model_.detailArrived(reply.data()))
        buildTabs();
}

void HouseRoomsubscribeVC::buildTabs()
{
    // The buttons are deleted later, from the event loop, so the vector is cleared at once to keep
    // later code off the old ones.
    for (kit::Button* tab : tabs_)
        tab->deleteLater();
    tabs_.clear();
    const QStringList titles = model_.groupTitles();
    for (int i = 0; i < titles.size(); ++i) {
        kit::Button* tab = buildUnitTypeTab(tabStrip, i, titles.at(i), i == model_.index());
        kit::onTap(tab, this, &HouseRoomsubscribeVC::bedroomBtn);
        tabs_.push_back(tab);
    }
    buildRow();
}

void HouseRoomsubscribeVC::buildRow()
{
    // pictures_ holds the tap buttons, not the pages. Deleting a button's parent removes the whole
    // page, with its plan and caption strip.
    for (kit::Button* picture : pictures_)
        if (picture->parentWidget())
            picture->parentWidget()->deleteLater();
    pictures_.clear();
    const int count = model_.typeCount();
    for (int i = 0; i < count; ++i) {
        kit::Button* tap =
            buildUnitTypePage(mainScrollView, i, model_.typeCaption(i), model_.typeImageUrl(i, ApiServerRoot()));
        kit::onTap(tap, this, &HouseRoomsubscribeVC::Doormodel);
        pictures_.push_back(tap);
    }
    // Each plan takes 320 points of content. Pages stand 310 apart and are 300 wide, so three of
    // them start at 10, 320 and 630 and end at 930 within 960.
    mainScrollView->setContentSize(QSizeF(320.0 * static_cast<double>(count), mainScrollView->frame().height()));
    // A group chosen while the row was scrolled sideways would otherwise open part way along its
    // plans, or past the end of a shorter row.
    mainScrollView->setContentOffset(QPointF(0, 0));
}

void HouseRoomsubscribeVC::bedroomBtn(kit::Button* sender)
{
    // All tabs go back to the plain colour first, so that only the tapped one ends up in the price
    // colour.
    for (kit::Button* tab : tabs_)
        tab->setTitleColor(BookingStyle::groupTab().colour);
    // buildUnitTypeTab tags a tab 99 + index, so tag 101 is group 2, counted from 0. The two
    // offsets must change together, and the index must be set before buildRow reads it.
    model_.setIndex(sender->tag() - 99);
    sender->setTitleColor(AppStyle::Colour::price);
    buildRow();
}

void HouseRoomsubscribeVC::Doormodel(kit::Button* sender)
{
    const Value type = model_.type(sender->tag());
    kit::NavigationController* navigation = navigationController();
    // A row that holds no dictionary opens nothing, since the unit-type page is handed the entry
    // itself.
    if (!navigation || !type.isDictionary())
        return;
    auto detail = std::make_shared<HouseModelDetailViewController>();
    // The page gets the unit type's own `aid` as its hid, not the project's hid this screen was
    // opened with.
    detail->setHid(model_.unitTypeHid(sender->tag()));
    detail->setHtype(model_.htype());
    detail->setHouseDic(model_.houseDic());
    detail->setGetDic(type);
    navigation->pushViewController(detail, true);
}

void HouseRoomsubscribeVC::rightButtonPressed(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    // This screen is the last on the stack, so the one below it is at size - 2: index 1 of 3.
    // Popping back to a building choice there keeps the two screens from piling up as the user
    // switches between them.
    if (stack.size() >= 2 && dynamic_cast<FloorChooseHouseVC*>(stack[stack.size() - 2].get())) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // Without a loaded detail the opener's project names the phone and title.
    auto floors = std::make_shared<FloorChooseHouseVC>();
    floors->setDataDic(model_.buildingChoice());
    navigation->pushViewController(floors, true);
}

void HouseRoomsubscribeVC::TheCallFloor(kit::Button*)
{
    const QString number = dialledNumber(model_.houseDic()[QStringLiteral("phone")]);
    // Empty covers both a project without a phone and one whose phone reads "暂无"; neither may
    // reach the dialler.
    if (number.isEmpty()) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("暂无电话"), nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    kit::UrlOpener::open(QUrl(kit::stringWithFormat(QStringLiteral("telprompt:%@"), {number})));
}
