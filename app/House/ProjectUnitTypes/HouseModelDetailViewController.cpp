/*
 * Runs the page of one unit type: it requests the details, shows them as a sectioned table under a
 * header picture, and answers the buttons and the cells. hid, htype and getDic have to be set
 * before the view loads, since viewDidLoad uses them at once. An accepted reply goes into model_,
 * and the table callbacks, the favourite title, the phone number, the consultants and the share
 * text are read from there. A reload therefore only replaces the model and runs initViewWithData
 * again. Favourite replies change just the mark in the model and the title of its button.
 */
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Widgets/CallPrompt.h"
#include "AppShell/Style/Page.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Style/Hud.h"
#include "House/ProjectUnitTypes/ApartmentPicCell.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectUnitTypes/HouseTypeAnalyzeAndNowChooseTC.h"
#include "House/ProjectUnitTypes/RecommendHousesCell.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Helpers/QVImageUtil.h"
#include "AppShell/Stores/UserDefaults.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/CallSaleViewController.h"
#include "Tools/FangDaiViewController.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

const QString HouseModelDetailViewController::kLoadingTitle = QStringLiteral("努力加载中...");
const QString HouseModelDetailViewController::kLoadFailure = QStringLiteral("加载失败");
const QString HouseModelDetailViewController::kToggleFailure = QStringLiteral("加载失败！");
const QString HouseModelDetailViewController::kNoPhone = QStringLiteral("电话热线维护中...");
const QString HouseModelDetailViewController::kNoConsultant = QStringLiteral("当前没有置业顾问在线");

HouseModelDetailViewController::HouseModelDetailViewController() = default;

// The layout sets the view and the outlets that viewDidLoad then wires, hides and reveals.
void HouseModelDetailViewController::loadView()
{
    buildHouseModelDetailViewController(this);
}

void HouseModelDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    buildNavigationBar();
    model_.clear();
    // Table and bottom bar stay hidden until initViewWithData reveals them, so a failed first load
    // leaves no empty sections or buttons on the page.
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->setHidden(true);
    }
    if (view_bottom)
        view_bottom->setHidden(true);

    kit::onTap(btn_collect, this, &HouseModelDetailViewController::markbtnAction);
    kit::onTap(btn_consult, this, &HouseModelDetailViewController::callSaleHouse);
    kit::onTap(btn_sallHouse, this, &HouseModelDetailViewController::callPhone);

    // Comes last, so that nothing above can hide or clear again what a reply has put on the page.
    initLoadHttpData();
}

// Built once: the bar never shows the favourite state (the bottom bar does), so nothing on it changes.
void HouseModelDetailViewController::buildNavigationBar()
{
    // The title comes from the row the page was opened with, so it is there before the reply
    // arrives.
    AppStyle::dressPushedScreen(this, CellText::changeString(getDic_["name"]));
    kit::NavigationItem& item = navigationItem();
    auto share = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("share_icon"), QString(), QSizeF(20, 22),
        kit::guarded(this, [this](kit::Button& sender) { sharedbtnAction(&sender); }));
    // Kept in a member because initViewWithData has to enable the button later.
    shareButton_ = share->buttonView();
    // Nothing to share until the unit type has arrived.
    if (shareButton_)
        shareButton_->setEnabled(model_.loaded());
    item.rightBarButtonItems = {kit::BarButtonItem::fixedSpace(10), share};
    if (kit::NavigationController* navigation = navigationController()) {
        // The navigation bar is shared by the pages of the stack; showing this item while another
        // page is on top would replace that page's title and buttons.
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&item, nullptr);
    }
}

void HouseModelDetailViewController::showFavouriteState()
{
    if (btn_collect)
        btn_collect->setTitle(model_.favouriteTitle());
}

void HouseModelDetailViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Loading.

void HouseModelDetailViewController::initLoadHttpData()
{
    // The overlay goes up first: a request that cannot be built answers before the call returns.
    AppStyle::Hud::loading(view(), kLoadingTitle);
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    // The callback value names the kind of reply the block answers to, and the lambda passes it on
    // to the member function of the same name.
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getHousetypeDetailWithStatus, this,
        [this](bool status, const kit::Value& result) { getHousetypeDetailWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postHousetypeDetailWithHid(kit::Value(hid_), htype_);
}

void HouseModelDetailViewController::getHousetypeDetailWithStatus(bool status, const kit::Value& result)
{
    // An accepted reply without a unit type has nothing to show.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kLoadFailure, .overlay = QVReplyOverlay::Loading});
    if (!reply)
        return;
    // A reload replaces what the page shows; a failed one has left it as it was.
    model_.detailArrived(reply.data());
    initViewWithData();
}

void HouseModelDetailViewController::initViewWithData()
{
    // This method runs for the first reply and again for each reload, so its steps have to bear
    // repeating: views already visible stay visible, and the header picture is reused.
    showFavouriteState();
    if (mainTable)
        mainTable->setHidden(false);
    if (view_bottom)
        view_bottom->setHidden(false);
    if (shareButton_)
        shareButton_->setEnabled(true);

    // A reload shows its picture in the header the first reply made.
    kit::ImageView* header = headerImage_ ? headerImage_.data() : makeUnitTypeHeaderPicture(this);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    // Without an address no download is started and the placeholder is the picture; topImgTap
    // makes the same test and then opens nothing.
    const QString address = headerImageAddress();
    if (address.isEmpty())
        header->setImage(placeholder);
    else
        kit::setImageWithURL(header, QUrl(QVImageUtil::getActImageUrl(address, 12, 1)), placeholder);
    headerImage_ = header;
    if (mainTable) {
        // The header goes in before the reload, which asks for section count, heights and cells
        // again from the new model.
        mainTable->setTableHeaderView(header);
        mainTable->reloadData();
    }

    // Set in both directions, so a reload that brings no number disables a button the earlier
    // reply had enabled.
    if (btn_sallHouse)
        btn_sallHouse->setEnabled(!phoneText().isEmpty());
}

// Sections.

int HouseModelDetailViewController::numberOfSections(kit::TableView&)
{
    // Count and kind of the sections both come from the model; the methods below translate an
    // index through sectionKind and never compare it with a fixed number.
    return model_.sectionCount();
}

int HouseModelDetailViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // One row per section, which is why the cell and height methods look only at
    // indexPath.section.
    return 1;
}

kit::TableViewCell* HouseModelDetailViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                          const kit::IndexPath& indexPath)
{
    // Each case takes a reusable cell or makes one, then fills it in either case, since a reused
    // cell still carries its earlier content. The static_cast holds only as long as a reuse
    // identifier belongs to a single cell class.
    switch (sectionKind(indexPath.section)) {
    case Section::Figures: {
        auto* cell = static_cast<ModeCell*>(tableView.dequeueReusableCellWithIdentifier(ModeCell::kReuseIdentifier));
        if (!cell)
            cell = ModeCell::loadFromNib();
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setDelegate(kit::sharedFrom(this));
        cell->loadDatas(model_.detail());
        return cell;
    }
    case Section::Analysis: {
        auto* cell = static_cast<HouseTypeAnalyzeAndNowChooseTC*>(
            tableView.dequeueReusableCellWithIdentifier(HouseTypeAnalyzeAndNowChooseTC::kReuseIdentifier));
        if (!cell)
            cell = HouseTypeAnalyzeAndNowChooseTC::loadFromNib();
        cell->initViewWithData(model_.detail());
        return cell;
    }
    case Section::ChooseNow: {
        auto* cell = static_cast<NowChooseTableViewCell*>(
            tableView.dequeueReusableCellWithIdentifier(NowChooseTableViewCell::kReuseIdentifier));
        if (!cell) {
            cell = NowChooseTableViewCell::loadFromNib();
            // The button is styled only when the cell is created, because a reused cell keeps its
            // look; the delegate below is set every time.
            if (kit::Button* button = cell->instantSelect) {
                button->setCornerRadius(4);
                button->setBorder(1, AppStyle::Colour::action);
                button->setClipsToBounds(false);
                button->setBackgroundColor(AppStyle::Colour::white);
            }
        }
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setDelegate(kit::sharedFrom(this));
        return cell;
    }
    case Section::OtherTypes: {
        auto* cell = static_cast<ApartmentPicCell*>(
            tableView.dequeueReusableCellWithIdentifier(ApartmentPicCell::kReuseIdentifier));
        if (!cell)
            cell = ApartmentPicCell::loadFromNib();
        // The group has to be stored before setPhotos reads it. The flag is left at its default of
        // 0, so a tap on a card looks for the enclosing unit-type page, which is this one, and
        // opens the next page on its navigation controller.
        cell->setHousetypeData(model_.otherTypes());
        cell->setPhotos();
        return cell;
    }
    // Leaves the switch for the code after it, so the function returns a cell on every path, even
    // for a kind without a case of its own.
    case Section::SameArea: break;
    }
    auto* cell = static_cast<RecommendHousesCell*>(
        tableView.dequeueReusableCellWithIdentifier(RecommendHousesCell::kReuseIdentifier));
    if (!cell)
        cell = RecommendHousesCell::loadFromNib();
    // Stored first, for the same reason as with the other strip: the photos are built from it.
    cell->setEqualhouse(model_.sameArea());
    cell->recommendHousesCellSetPhotos();
    return cell;
}

double HouseModelDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // This switch has to match the one in cellForRowAtIndexPath. A kind added to only one of them
    // would get a cell of one class with the row height of another.
    switch (sectionKind(indexPath.section)) {
    case Section::Figures: return ModeCell::kRowHeight;
    // The one height that depends on the data: it is worked out from the description, and a
    // missing description is measured as an empty string.
    case Section::Analysis: return HouseTypeAnalyzeAndNowChooseTC::rowHeight(model_.description().value_or(QString()));
    case Section::ChooseNow: return NowChooseTableViewCell::kRowHeight;
    case Section::OtherTypes: return ApartmentPicCell::kRowHeight;
    case Section::SameArea: break;
    }
    return RecommendHousesCell::kRowHeight;
}

double HouseModelDetailViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // The same titled test decides in viewForHeaderInSection whether there is a view, so height
    // and view agree: 40 with a title, 14 of blank space without.
    return HouseModelDetailViewControllerModel::titled(sectionKind(section)) ? kTitledHeader : kSectionGap;
}

double HouseModelDetailViewController::heightForFooterInSection(kit::TableView&, int)
{
    // The footer adds to the next header: the space between two sections is 0.1 + 14 = 14.1 before
    // an untitled one and 40.1 before a titled one.
    return kFooter;
}

kit::View* HouseModelDetailViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    const Section kind = sectionKind(section);
    // An untitled section has no header view; its height alone makes the gap.
    if (!HouseModelDetailViewControllerModel::titled(kind))
        return nullptr;
    return makeUnitTypeSectionHeader(HouseModelDetailViewControllerModel::sectionTitle(kind));
}

// Actions.

void HouseModelDetailViewController::markbtnAction(kit::Button*)
{
    // Nothing has been sent when sign-in is needed. The page passes itself as the delegate, and
    // the way back leads to finishLoginAndBack, not to the lines below.
    if (Screens::opener().signInFirst(*this, kit::sharedFrom(this)) == Screens::SignInState::Needed)
        return;
    // Read once at the tap and captured by value. The callback kind, the request and the reply
    // handler all follow this copy, so a reply is handled as what was asked for even if the
    // model's mark has changed in the meantime.
    const bool cancel = model_.iscollect();
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto callback = cancel ? QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus
                                 : QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus;
    const auto delegate = QVReplyBlock::make(callback, this, [this, cancel](bool status, const kit::Value& result) {
        if (cancel)
            getCancelCollectHouseTypeWithStatus(status, result);
        else
            getFavoriteHouseWithStatus(status, result);
    });
    client->setDelegate(delegate);
    if (cancel)
        client->posCancelCollectHouseTypeWithHid(kit::Value(hid_), htype_, kFavouriteTypeUnitType);
    else
        client->postFavoriteHouseWithHid(kit::Value(hid_), htype_, kFavouriteTypeUnitType);
}

void HouseModelDetailViewController::finishLoginAndBack()
{
    // Asks with the same hid and htype. The content already on the page is not hidden, so it stays
    // if this load fails.
    initLoadHttpData();
}

void HouseModelDetailViewController::getFavoriteHouseWithStatus(bool status, const kit::Value& result)
{
    // No loading overlay was put up for the toggle, hence the None here, unlike the detail reply.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kToggleFailure, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // The mark changes only once the server has accepted it, so the button never shows a state
    // that would have to be taken back. The title is read from the model and must follow this
    // line.
    model_.favouriteChanged(true);
    showFavouriteState();
    AppStyle::Hud::success(reply.message());
}

void HouseModelDetailViewController::getCancelCollectHouseTypeWithStatus(bool status, const kit::Value& result)
{
    // On a failure the mark stays; the user learns why.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kToggleFailure, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // Mirrors getFavoriteHouseWithStatus: model first, then the title that is derived from it.
    model_.favouriteChanged(false);
    showFavouriteState();
    AppStyle::Hud::success(reply.message());
}

void HouseModelDetailViewController::sharedbtnAction(kit::Button*)
{
    shareAllButtonClickHandler(nullptr);
}

void HouseModelDetailViewController::shareAllButtonClickHandler(kit::View* anchor)
{
    // The share button passes no anchor, in which case the whole page view serves as one. The
    // picture address goes out as the model gives it, without the getActImageUrl step used for
    // display.
    ShareHandOff::show(
        anchor ? anchor : view(),
        ShareHandOff::content(shareText(), QUrl(headerImageAddress()), QStringLiteral("户型推荐"), model_.shareLink()));
}

void HouseModelDetailViewController::topImgTap()
{
    // An empty address means the header shows the placeholder, and there is nothing to enlarge.
    const QString address = headerImageAddress();
    if (!address.isEmpty())
        tapImage({address});
}

void HouseModelDetailViewController::tapImage(const QStringList& addresses)
{
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    for (const QString& address : addresses) {
        // The source view belongs to the page, hidden: the browser grows the picture out of it.
        auto* source = new kit::ImageView(headerImage_ ? headerImage_->frame() : QRectF());
        source->setHidden(true);
        view()->addSubview(source);
        photos.push_back(PBPhoto::loading(QUrl(QVImageUtil::getActImageUrl(address, 12, 1)), placeholder, source));
    }
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    // topImgTap passes exactly one address, so index 0 is the picture that was tapped.
    browser->setCurrentPhotoIndex(0);
    browser->show();
    // Only a weak reference is kept: the page does not prolong the browser's life, and
    // photoBrowser() returns null once it is gone.
    photoBrowser_ = browser;
}

void HouseModelDetailViewController::callPhone(kit::Button*)
{
    // The number is checked here as well, so the method does not depend on the button having been
    // disabled.
    if (!model_.hasPhone()) {
        CallPrompt::cannotCall(kNoPhone);
        return;
    }
    toCallPhone(phoneText());
}

void HouseModelDetailViewController::toCallPhone(const QString& number)
{
    // The telprompt scheme makes iOS ask the user before it dials. The number is appended
    // unchanged, so it has to be in a form a URL accepts.
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:") + number));
}

void HouseModelDetailViewController::callSaleHouse(kit::Button*)
{
    const kit::Value consultants = model_.consultants();
    // An empty list ends in a message instead of a page with no one to choose.
    if (consultants.isEmpty()) {
        AppStyle::Hud::failure(kNoConsultant);
        return;
    }
    auto list = std::make_shared<CallSaleViewController>();
    list->setDatas(consultants);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(list, true);
}

void HouseModelDetailViewController::toLookHouseCasting(kit::Button*)
{
    // In a dial string the comma is a pause, so the 1 is dialled after the hotline number and not
    // as part of it.
    toCallPhone(AppConfig::kServiceHotline + QStringLiteral(",1"));
}

void HouseModelDetailViewController::calculatorHandle()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<FangDaiViewController>(), true);
}

void HouseModelDetailViewController::nowChooseAction()
{
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setHtype(htype_);
    // The room page receives the detail loaded from the server, not the houseDic_ this page was
    // given by its opener.
    grid->setHouseDic(model_.detail());
    grid->setPhoneNum(phoneText());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(grid, true);
}

void HouseModelDetailViewController::counselorsSelectPersonUsername(const QString& username)
{
    // The name is set before the push, so the chat page knows its partner when it loads.
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(username);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(chat, true);
}
