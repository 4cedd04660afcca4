/*
 * Runs the viewing-bus screen as the table's data source and delegate and as the text fields'
 * delegate, with one table section per trip. loadView builds the views, viewDidLoad connects them
 * and starts the first load, and getMyHousebus takes the replies into pager_, which the table
 * methods read. listsTrips() decides the request path, the row count and the rows drawn. The
 * inline form and the application pop-up share the same typed-text members, so opening either
 * clears them. Text reaches those members when a field ends editing, so both submit methods end
 * editing before they check anything.
 */
#include "Tools/MyCastingViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientBookingEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/CastingInfoViewController.h"
#include "Tools/ViewingBusSignUp.h"
#include "Tools/ViewingBusSignUpRequest.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

const QString MyCastingViewController::kMineTitle = QStringLiteral("我的直通车");
const QString MyCastingViewController::kTripsPath = QStringLiteral("newhouse/housebus/list");
const QString MyCastingViewController::kMinePath = QStringLiteral("user/housebus/list");

namespace {
const QString kCastingLoadFailed = QStringLiteral("加载失败");
const QString kCastingSignUpFailed = QStringLiteral("报名失败！");
}  // namespace

MyCastingViewController::MyCastingViewController() = default;

MyCastingViewController::~MyCastingViewController() = default;

// A type whose text comes out empty counts as no type, so such a screen shows the user's own
// sign-ups.
bool MyCastingViewController::listsTrips() const
{
    return !housebusType_.isNothing() && !ViewingBusTrip::text(housebusType_).isEmpty();
}

// Has to run before viewDidLoad, which uses the tableView outlet that the layout fills here.
void MyCastingViewController::loadView()
{
    buildMyCastingViewController(this);
}

void MyCastingViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    kit::onTap(applyExpress, this, &MyCastingViewController::applyExpressButtonPressed);
    // The pager asks for pages by calling back into load, so it must be attached before the first
    // page is wanted.
    pager_.attach(tableView, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    pager_.loadFirstPage();
    AppStyle::dressPushedScreen(this, listsTrips() ? ViewingBusTrip::text(housebusType_) : kMineTitle);
}

// --- The list

void MyCastingViewController::load(const PagedList::Request& request)
{
    // The ticket is copied into the reply's callback, so takePage gets it together with the answer
    // to this very request.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getMyHousebusWithStatus, this,
                           [this, ticket](bool status, const Value& result) { getMyHousebus(ticket, status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    // Both modes share this call and its reply handler; the path alone tells the server which list
    // is meant.
    client->postMyHousebusWithCurrentpage(1, request.pageSize, listsTrips() ? kTripsPath : kMinePath);
}

void MyCastingViewController::getMyHousebus(quint64 ticket, bool status, const Value& result)
{
    // A reply that does not pass this check changes nothing below: the open form, the bottom
    // button and the table stay as they were.
    const QVReplyCheck reply = QVReplyCheck::takePage(
        pager_, ticket, status, result, {.data = QVReplyShape::dictionary(), .failureText = kCastingLoadFailed});
    if (!reply)
        return;
    // An open form belongs to a trip of the list it was opened in.
    if (openApplyViewSection_ >= pager_.count())
        openApplyViewSection_ = -1;
    // Without a type the layout makes no such button and the pointer stays null. With one, an
    // accepted reply hides it for an empty list and shows it otherwise.
    if (applyExpress)
        applyExpress->setHidden(pager_.count() == 0);
    tableView->reloadData();
}

// Rows 0 to 2 are the summary, the feature and the picture, followed by one row per project. A
// trip with two projects has them in rows 3 and 4, so the result is 5; without projects it is 3.
int MyCastingViewController::signUpRow(int section) const
{
    return 3 + ViewingBusTrip::projectCount(pager_.rows().at(section));
}

int MyCastingViewController::numberOfSections(kit::TableView&)
{
    return pager_.count();
}

int MyCastingViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    const int rows = houseBusTypeIndex() + ViewingBusTrip::projectCount(pager_.rows().at(section));
    // When trips are listed, the last one gets an extra blank row. With two projects a trip has 4
    // + 2 = 6 rows, or 7 in the last section; a sign-up with two projects has 5 + 2 = 7 wherever
    // it stands.
    return listsTrips() && section == pager_.count() - 1 ? rows + 1 : rows;
}

double MyCastingViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? 1 : 10;
}

// Tests the rows in the same order as cellForRowAtIndexPath. The two have to change together, or a
// row's content gets the height meant for another.
double MyCastingViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    const int row = indexPath.row;
    const int signUp = signUpRow(indexPath.section);
    if (row == 0)
        return 45;
    if (row == 1)
        return 46;
    if (row == 2)
        return 180;
    if (row < signUp)
        return 20;
    // The form's box ends 240 down in this row of 400. The blank 160 under it holds the box that
    // far above the table's lower edge when the row is scrolled to the bottom.
    if (row == signUp && listsTrips())
        return openApplyViewSection_ == indexPath.section ? 400 : 70;
    // What is left is the caption and the details of a sign-up, and the blank row after the last
    // trip.
    return 44;
}

kit::TableViewCell* MyCastingViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // A new cell for each call lets the row builders add their views without clearing old ones.
    // The Value1 style supplies the two labels that project and signUpDetails write to.
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, QStringLiteral("cell"));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    const Value trip = pager_.rows().at(indexPath.section);
    const double width = view()->frame().width();
    const int row = indexPath.row;
    const int signUp = signUpRow(indexPath.section);
    if (row == 0) {
        MyCastingRows::summary(cell, trip, listsTrips(), width);
    } else if (row == 1) {
        MyCastingRows::feature(cell, trip, width);
    } else if (row == 2) {
        MyCastingRows::picture(cell, trip, width);
    } else if (row < signUp) {
        MyCastingRows::project(cell, ViewingBusTrip::projects(trip).at(row - 3));
    } else if (row == signUp && listsTrips()) {
        if (openApplyViewSection_ == indexPath.section) {
            kit::log(QStringLiteral("点击按钮事件"));
            // A reload builds the form again from nothing, so its fields take their text from the
            // three members.
            MyCastingRows::signUpForm(cell, width, this, signUpUser_, userTel_, signUpNumber_, this,
                                      [this] { commitButtonPressed(); });
        } else {
            kit::onTap(MyCastingRows::signUpButton(cell, indexPath.section, width), this,
                       &MyCastingViewController::signUpButtonPressed);
        }
    } else if (row == signUp) {
        MyCastingRows::caption(cell, width);
    } else if (!listsTrips()) {
        // This is the row after the caption, signUp + 1. With trips listed, the same index is the
        // extra row, which matches no branch and stays blank.
        MyCastingRows::signUpDetails(cell, trip, width);
    }
    return cell;
}

void MyCastingViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    if (!listsTrips())
        return;
    kit::Keyboard::endEditing(view(), true);
    table.deselectRowAtIndexPath(indexPath, true);
    // A tap on the open form itself is typing, not a choice of trip.
    if (openApplyViewSection_ == indexPath.section && indexPath.row == signUpRow(indexPath.section))
        return;
    // Closing the form redraws the table but leaves pager_ alone, so the section still picks the
    // tapped trip below.
    closeForm();
    auto detail = std::make_shared<CastingInfoViewController>();
    detail->setInfoDataSource(pager_.rows().at(indexPath.section));
    detail->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

// --- The inline sign-up form

void MyCastingViewController::closeForm()
{
    // The typed text is left in the members; opening a form is what clears it.
    openApplyViewSection_ = -1;
    tableView->reloadData();
}

void MyCastingViewController::signUpButtonPressed(kit::Button* sender)
{
    // Text typed for another trip or in the pop-up must not turn up in this form.
    userTel_.clear();
    signUpUser_.clear();
    signUpNumber_.clear();
    // The button's tag is 600 plus its section, so 602 means section 2. The result is checked
    // against the current count before it is used as an index.
    const int section = sender->tag() - kSignUpButtonTag;
    if (section < 0 || section >= pager_.count())
        return;
    openApplyViewSection_ = section;
    // The reload comes first because it makes the row grow from 70 to 400, and the scroll has to
    // work with the taller row.
    tableView->reloadData();
    tableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(signUpRow(section), section),
                                      kit::TableView::ScrollPosition::Bottom, true);
}

// The checks run in order: the three fields, the trip's capacity, then the name. An empty message
// means a check passed; the first one that is not empty is shown and ends the attempt with the
// form still open.
void MyCastingViewController::commitButtonPressed()
{
    kit::Keyboard::endEditing(view(), true);
    if (openApplyViewSection_ < 0 || openApplyViewSection_ >= pager_.count())
        return;
    const QString problem = ViewingBusSignUp::inlineProblem(signUpUser_, userTel_, signUpNumber_);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    const Value trip = pager_.rows().at(openApplyViewSection_);
    const QString full = ViewingBusSignUp::capacityMessage(signUpNumber_, trip);
    if (!full.isEmpty()) {
        auto* alert = new kit::Alert(ViewingBusSignUp::kFullTitle, full, nullptr, QStringLiteral("确认"));
        alert->show();
        return;
    }
    if (const QString notAName = ViewingBusSignUp::nameProblem(signUpUser_); !notAName.isEmpty()) {
        AppStyle::Hud::failure(notAName);
        return;
    }
    sendViewingBusSignUp(this, trip[QStringLiteral("castid")], signUpUser_, userTel_, signUpNumber_,
                         [this](bool status, const Value& result) { getHousebusApply(status, result); });
}

void MyCastingViewController::getHousebusApply(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kCastingSignUpFailed});
    // No answer keeps the form as typed for another try; an answer, either way, closes it.
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer)
        return;
    // A refusal also goes on to closeForm, only without the success message.
    if (reply)
        AppStyle::Hud::success(QStringLiteral("报名成功！"));
    closeForm();
}

// --- The application pop-up

void MyCastingViewController::applyExpressButtonPressed()
{
    kit::log(QStringLiteral("申请直通车按钮事件"));
    userTel_.clear();
    signUpUser_.clear();
    signUpNumber_.clear();
    // A panel is already open, so no second one is laid over it.
    if (applyView_)
        return;
    panelRaised_ = false;
    kit::View* panel = MyCastingRows::applicationPanel(
        view(), this, this, [this] { commitButtonPressed1(); }, [this] { closebackView(); });
    // applicationPanel returns the panel alone, so the dimming view beneath it has to be found by
    // its tag.
    bg_ = view()->viewWithTag(kDimTag);
    applyView_ = panel;
    panel->setAlpha(0);
    kit::animate(0.5, [panel] { panel->setAlpha(1); });
}

// This can run from a tap on the dimming view itself, so the views are hidden at once and deleted
// only when control is back in the event loop. The pointers are then emptied because
// applyExpressButtonPressed takes a set applyView_ to mean that the panel is open.
void MyCastingViewController::closebackView()
{
    kit::Keyboard::endEditing(view(), true);
    if (bg_)
        bg_->deleteLater();
    if (applyView_)
        applyView_->deleteLater();
    if (bg_)
        bg_->setHidden(true);
    if (applyView_)
        applyView_->setHidden(true);
    bg_ = nullptr;
    applyView_ = nullptr;
}

void MyCastingViewController::commitButtonPressed1()
{
    kit::Keyboard::endEditing(view(), true);
    // The panel has no field for the number of people, so the name and the phone are all there is
    // to check.
    const QString problem = ViewingBusSignUp::applicationProblem(signUpUser_, userTel_);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    kit::log(QStringLiteral("提交按钮事件"));
    auto client = QVHttpClientWith<QVHttpClientBookingEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getHousebusAddWithStatus, this,
                           [this](bool status, const Value& result) { getHousebusAdd(status, result); });
    client->setDelegate(delegate);
    client->postHousebusAddWithUserName(signUpUser_.trimmed(), userTel_);
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
}

void MyCastingViewController::getHousebusAdd(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kCastingSignUpFailed});
    // Success is what takes the panel down. After any other outcome it stays with its text and can
    // be submitted again.
    if (reply) {
        closebackView();
        AppStyle::Hud::success(QStringLiteral("申请成功！"));
    } else if (reply.verdict() == QVReplyCheck::Verdict::Refused) {
        closeForm();
    }
}

// --- Text entry

bool MyCastingViewController::textFieldShouldBeginEditing(kit::TextField& textField)
{
    const int tag = textField.tag();
    if (tag == kApplyNameTag || tag == kApplyPhoneTag) {
        // Lifts the panel once, from y 300 to 130. The flag stops a move between its two fields
        // from lifting it by another 170.
        if (applyView_ && !panelRaised_) {
            panelRaised_ = true;
            applyView_->setFrame(applyView_->frame().translated(0, -170));
        }
    } else if (openApplyViewSection_ >= 0 && openApplyViewSection_ < pager_.count()) {
        // The list may have been scrolled since the form opened, so its row is brought back to the
        // table's lower edge.
        tableView->scrollToRowAtIndexPath(
            kit::IndexPath::forRow(signUpRow(openApplyViewSection_), openApplyViewSection_),
            kit::TableView::ScrollPosition::Bottom, true);
    }
    return true;
}

// The tag tells which value a field holds, whichever of the two forms it sits in. Fields with
// other tags are ignored.
void MyCastingViewController::textFieldDidEndEditing(kit::TextField& textField)
{
    switch (textField.tag()) {
    case kNameTag:
    case kApplyNameTag: signUpUser_ = textField.text(); break;
    case kPhoneTag:
    case kApplyPhoneTag: userTel_ = textField.text(); break;
    case kNumberTag: signUpNumber_ = textField.text(); break;
    default: break;
    }
}

// Judges by where the change starts. A name of 10 characters refuses typing at its end, location
// 10, while deleting its last character starts at 9 and goes through.
bool MyCastingViewController::shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                                            const QString&)
{
    switch (textField.tag()) {
    case kNameTag:
    case kApplyNameTag: return range.location < 10;
    case kPhoneTag:
    case kApplyPhoneTag: return range.location < 11;
    case kNumberTag: return range.location < 8;
    default: return true;
    }
}

bool MyCastingViewController::textFieldShouldReturn(kit::TextField& textField)
{
    // Giving up focus ends editing, and textFieldDidEndEditing then stores the text.
    textField.resignFirstResponder();
    return true;
}
