#include "Assistant/Keeper/KeeperEntryCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Keeper/KeeperScreens.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

namespace {

// The housekeeper above a cell, which pushes what the cell opens.
void openFromKeeper(kit::Responder* cell, const QString& className)
{
    KeeperScreens::push(KeeperScreens::nearest<BuyHouseKeeperVC>(cell), KeeperScreens::make(className));
}

void openFromNearest(kit::Responder* cell, const QString& className)
{
    KeeperScreens::push(KeeperScreens::nearestController(cell), KeeperScreens::make(className));
}

// The cards' frame: a thin grey edge and round corners.
void dressCard(kit::View* card, double radius)
{
    if (!card)
        return;
    card->setCornerRadius(radius);
    card->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::keeperCard);
    card->setClipsToBounds(true);
}

void dressCaption(kit::Label* caption)
{
    if (!caption)
        return;
    caption->setCornerRadius(8);
    caption->setClipsToBounds(true);
    caption->setTextColor(AppStyle::Colour::keeperAction);
}

}  // namespace

// The sign-in prompt.

BuyHouseLoginTableViewCell* BuyHouseLoginTableViewCell::loadFromNib()
{
    auto* cell = new BuyHouseLoginTableViewCell();
    buildBuyHouseLoginTableViewCell(cell);
    kit::onTap(cell->btn_nowLogin, cell, &BuyHouseLoginTableViewCell::nowLogin);
    kit::onTap(cell->btn_buyHouseAssisant, cell, &BuyHouseLoginTableViewCell::BuyAssistantBtnTouched);
    kit::onTap(cell->btn_searchHouseDelegation, cell, &BuyHouseLoginTableViewCell::HuntDelegateBtnTouched);
    kit::onTap(cell->btn_lookHouseCar, cell, &BuyHouseLoginTableViewCell::freeCarBtnTouched);
    return cell;
}

BuyHouseLoginTableViewCell::BuyHouseLoginTableViewCell()
    : kit::TableViewCell(Style::Default, QStringLiteral("BuyHouseLoginTableViewCell"))
{
}

double BuyHouseLoginTableViewCell::entryGap(double width)
{
    return (width - 20 - 4 * kEntryWidth) / 3;
}

void BuyHouseLoginTableViewCell::initCustomCell()
{
    label_buyHouseService->setTextColor(AppStyle::Colour::keeperCount);
    btn_nowLogin->setTitleColor(AppStyle::Colour::keeperAction);
    for (kit::Label* label :
         {label_searchHouseDelegation.data(), label_houseCar.data(), label_buyHouseAssistant.data()})
        label->setTextColor(AppStyle::Colour::title);
    label_measure->setTextColor(AppStyle::Colour::detail);
    dressCard(view_back, 8);
    btn_nowLogin->setCornerRadius(2);
    btn_nowLogin->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::keeperAction);
    btn_nowLogin->setClipsToBounds(true);

    const double width = AppStyle::Page::width();
    QRectF back = view_back->frame();
    back.setWidth(width - 20);
    view_back->setFrame(back);
    QRectF login = btn_nowLogin->frame();
    login.moveLeft((width - login.width() - 20) / 2);
    btn_nowLogin->setFrame(login);
    const double gap = entryGap(width);
    view_lookHouseCar->setOrigin(QPointF(gap + kEntryWidth, view_lookHouseCar->frame().y()));
    view_buyHouseAssisant->setOrigin(QPointF(2 * (gap + kEntryWidth), view_buyHouseAssisant->frame().y()));
}

void BuyHouseLoginTableViewCell::nowLogin()
{
    openFromKeeper(this, QStringLiteral("LoginViewController"));
}

void BuyHouseLoginTableViewCell::BuyAssistantBtnTouched()
{
    // After signing in, the sign-in screen gives way to the assistant thread.
    auto login = std::make_shared<LoginViewController>();
    login->setFromFlag(Screens::SignInThen::ReplaceWithAssistantThread);
    KeeperScreens::push(KeeperScreens::nearest<BuyHouseKeeperVC>(this), login);
}

void BuyHouseLoginTableViewCell::HuntDelegateBtnTouched()
{
    openFromKeeper(this, QStringLiteral("CommitDelegationViewController"));
}

void BuyHouseLoginTableViewCell::freeCarBtnTouched()
{
    openFromKeeper(this, QStringLiteral("FreeCarViewController"));
}

// The delegation prompt.

HouseDelegationTableViewCell* HouseDelegationTableViewCell::loadFromNib()
{
    auto* cell = new HouseDelegationTableViewCell();
    buildHouseDelegationTableViewCell(cell);
    kit::onTap(cell->huntDeleBtn, cell, &HouseDelegationTableViewCell::searchHouseDelegation);
    kit::onTap(cell->topBtn, cell, &HouseDelegationTableViewCell::searchHouseDelegation);
    return cell;
}

HouseDelegationTableViewCell::HouseDelegationTableViewCell()
    : kit::TableViewCell(Style::Default, QStringLiteral("HouseDelegationTableViewCell"))
{
}

void HouseDelegationTableViewCell::initCustomCell()
{
    dressCard(view_searchHouseContent, 4);
    dressCaption(label_houseDelegation);
}

void HouseDelegationTableViewCell::searchHouseDelegation()
{
    openFromNearest(this, QStringLiteral("CommitDelegationViewController"));
}

// The viewing bus.

BuyHouseCarTableViewCell* BuyHouseCarTableViewCell::loadFromNib()
{
    auto* cell = new BuyHouseCarTableViewCell();
    buildBuyHouseCarTableViewCell(cell);
    cell->carBtn->setBackgroundImage(kit::Image::named(QStringLiteral("keeper_car_pressed")),
                                     kit::Control::Highlighted);
    kit::onTap(cell->carBtn, cell, &BuyHouseCarTableViewCell::carBtnTouched);
    cell->tap_ = std::make_shared<kit::TapGestureRecognizer>(
        kit::guarded(cell, [cell](kit::GestureRecognizer&) { cell->cellClickEvent(); }));
    cell->longPress_ = std::make_shared<kit::LongPressGestureRecognizer>(
        kit::guarded(cell, [cell](kit::GestureRecognizer& gesture) { cell->cellLongTap(gesture); }));
    // A press held long enough is the long press's, not also a tap.
    cell->tap_->requireGestureRecognizerToFail(cell->longPress_);
    cell->view_searchHouseContent->addGestureRecognizer(cell->tap_);
    cell->view_searchHouseContent->addGestureRecognizer(cell->longPress_);
    return cell;
}

BuyHouseCarTableViewCell::BuyHouseCarTableViewCell()
    : kit::TableViewCell(Style::Default, QStringLiteral("BuyHouseCarTableViewCell"))
{
}

void BuyHouseCarTableViewCell::initCustomCell()
{
    dressCard(view_searchHouseContent, 4);
    dressCaption(label_houseDelegation);
}

void BuyHouseCarTableViewCell::cellClickEvent()
{
    view_searchHouseContent->setBackgroundColor(AppStyle::Colour::selectedRow);
    kit::dispatch::after(kOpenDelay, kit::guarded(this, [this] { skipFreeCar(); }));
}

void BuyHouseCarTableViewCell::cellLongTap(kit::GestureRecognizer& gesture)
{
    switch (gesture.state()) {
    case kit::GestureRecognizer::State::Began:
        view_searchHouseContent->setBackgroundColor(AppStyle::Colour::selectedRow);
        break;
    case kit::GestureRecognizer::State::Ended:
        kit::dispatch::after(kOpenDelay, kit::guarded(this, [this] { skipFreeCar(); }));
        break;
    case kit::GestureRecognizer::State::Cancelled:
        view_searchHouseContent->setBackgroundColor(AppStyle::Colour::white);
        break;
    default: break;
    }
}

void BuyHouseCarTableViewCell::carBtnTouched()
{
    skipFreeCar();
}

void BuyHouseCarTableViewCell::skipFreeCar()
{
    openFromKeeper(this, QStringLiteral("FreeCarViewController"));
    view_searchHouseContent->setBackgroundColor(AppStyle::Colour::white);
}

// The house test.

HouseTestCommentCell* HouseTestCommentCell::loadFromNib()
{
    auto* cell = new HouseTestCommentCell();
    buildHouseTestCommentCell(cell);
    return cell;
}

HouseTestCommentCell::HouseTestCommentCell()
    : kit::TableViewCell(Style::Default, QStringLiteral("HouseTestCommentCell"))
{
}

void HouseTestCommentCell::initCustomCell()
{
    dressCard(view_searchHouseContent, 4);
}

// The assistant's prompt.

BuyHouseAssisantDefaultCell* BuyHouseAssisantDefaultCell::loadFromNib()
{
    auto* cell = new BuyHouseAssisantDefaultCell();
    buildBuyHouseAssisantDefaultCell(cell);
    kit::onTap(cell->attentionBtn, cell, &BuyHouseAssisantDefaultCell::attention);
    return cell;
}

BuyHouseAssisantDefaultCell::BuyHouseAssisantDefaultCell()
    : kit::TableViewCell(Style::Default, QStringLiteral("BuyHouseAssisantDefaultCell"))
{
}

void BuyHouseAssisantDefaultCell::initCustomCell()
{
    dressCard(view_searchHouseContent, 4);
    if (label_attention)
        label_attention->setTextColor(AppStyle::Colour::keeperAction);
}

void BuyHouseAssisantDefaultCell::attention()
{
    kit::ViewController* from = KeeperScreens::nearestController(this);
    kit::NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return;
    auto thread = KeeperScreens::make(QStringLiteral("BuyHouseAssistantListVC"));
    thread->hidesBottomBarWhenPushed = dynamic_cast<BuyHouseKeeperVC*>(from) != nullptr;
    navigation->pushViewController(thread, true);
}
