/*
 * Loads one trip's facts from the server, shows them above the projects it visits, and sends a
 * sign-up for it. infoDataSource_ is the trip handed over by the caller and must be set before the
 * view loads, since the title and the first request come from it; infoDatas_ is the server's
 * reply, which fills the header, the rows and the sign-up check. The facts and the form take turns
 * as the table's header, and a successful sign-up swaps back to the facts and repeats the request.
 */
#include "Tools/CastingInfoViewController.h"

#include "AppShell/Shell/AdShowViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientBookingEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/MapCarViewController.h"
#include "Tools/ViewingBusSignUp.h"
#include "Tools/ViewingBusSignUpRequest.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

const QString CastingInfoViewController::kRulesRowText = QStringLiteral("活动流程");
const QString CastingInfoViewController::kRulesPath = QStringLiteral("app/html/trains-rule.html");

CastingInfoViewController::CastingInfoViewController() = default;

CastingInfoViewController::~CastingInfoViewController() = default;

void CastingInfoViewController::loadView()
{
    buildCastingInfoViewController(this);
}

void CastingInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::onTap(signUpButton_, this, &CastingInfoViewController::signUpClick);
    kit::onTap(mapLine_, this, &CastingInfoViewController::mapLineButtonPressed);
    kit::onTap(submit_, this, &CastingInfoViewController::signUpInputClick);
    for (kit::TextField* field : {signUpUserTextfild_.data(), userTelTextfild_.data(), signUpNumberTextfild_.data()}) {
        field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
        field->setReturnKeyType(kit::ReturnKeyType::Done);
        field->setDelegate(this);
    }
    userTelTextfild_->setKeyboardType(kit::KeyboardType::NumberPad);
    signUpNumberTextfild_->setKeyboardType(kit::KeyboardType::NumberPad);
    // The fields' Done key puts the keyboard away through textFieldShouldReturn; a tap on the form
    // does it as well.
    kit::Keyboard::endEditingOnTap(signUpView_);
    AppStyle::dressPushedScreen(this, ViewingBusTrip::text(infoDataSource_[QStringLiteral("title")]));
    requestDetail();
}

bool CastingInfoViewController::signingUp() const
{
    // Read from the table itself, so there is no flag to keep in step when the header is swapped.
    // Without the check on signUpView_, a lost form and a table with no header would compare as
    // equal.
    return tableView_ && signUpView_ && tableView_->tableHeaderView() == signUpView_;
}

// --- The facts

void CastingInfoViewController::requestDetail()
{
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getMyHousebusShowWithStatus, this,
                           [this](bool status, const Value& result) { getMyHousebusShow(status, result); });
    // Set before the request goes out, so that the reply has a receiver.
    client->setDelegate(delegate);
    client->postMyHousebusShowWithCastid(infoDataSource_[QStringLiteral("castid")]);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void CastingInfoViewController::getMyHousebusShow(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.data = QVReplyShape::dictionary(), .failureText = QStringLiteral("加载失败")});
    // A refused reply changes nothing: on the first load the table stays hidden, and after a
    // sign-up the earlier facts stay on the screen.
    if (!reply)
        return;
    AppStyle::Hud::success(QStringLiteral("加载成功！"));
    infoDatas_ = reply.data();
    fillHeader();
    // The table gets its source only now, after infoDatas_ is set, so it does not ask for rows
    // before there are facts; the runs after a sign-up set the same objects again.
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setHidden(false);
    tableView_->reloadData();
}

void CastingInfoViewController::fillHeader()
{
    using T = ViewingBusTrip;
    feature_->setText(T::text(infoDatas_[QStringLiteral("feature")]));
    favorable_->setText(T::text(infoDatas_[QStringLiteral("favorable")]));
    setTime_->setText(T::gatherDay(infoDatas_));
    averagePrice_->setText(T::averageText(infoDatas_));
    district_->setText(T::text(infoDatas_[QStringLiteral("area")]));
    phone_->setText(T::text(infoDatas_[QStringLiteral("phone")]));
    personNumber_->setText(T::text(infoDatas_[QStringLiteral("number")]));
}

// --- The table

int CastingInfoViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // One row more than the projects, for the rules: with three projects, rows 0 to 2 are houses
    // and row 3 is the rules row. Height, cell and tap below draw the same line, so a change here
    // has to be made there too.
    return ViewingBusTrip::projectCount(infoDatas_) + 1;
}

double CastingInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return indexPath.row < ViewingBusTrip::projectCount(infoDatas_) ? HouseCell::kRowHeight
                                                                    : AppStyle::Metric::rowHeight;
}

kit::TableViewCell* CastingInfoViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                     const kit::IndexPath& indexPath)
{
    const Value projects = ViewingBusTrip::projects(infoDatas_);
    if (indexPath.row < projects.count()) {
        auto* cell = qobject_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
        if (!cell)
            cell = HouseCell::loadFromNib();
        cell->loadDatas(projects.at(indexPath.row), 1);
        return cell;
    }
    auto* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("cell"));
    cell->textLabel()->setText(kRulesRowText);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void CastingInfoViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const Value projects = ViewingBusTrip::projects(infoDatas_);
    if (indexPath.row < projects.count()) {
        const Value project = projects.at(indexPath.row);
        auto page = Screens::opener().projectPage(ViewingBusTrip::text(project[QStringLiteral("hid")]), 1, project);
        navigation->pushViewController(page, true);
        return;
    }
    // Compared for equality: a screen 568 high takes the _2x name, while taller ones, such as 667,
    // take the plain name like the shorter ones.
    const bool tall = kit::Window::screenSize().height() == 568;
    auto rules = std::make_shared<AdShowViewController>(tall ? QStringLiteral("AdShowViewController_2x")
                                                             : QStringLiteral("AdShowViewController"));
    // kRulesPath has no leading slash, so the root has to bring its own at the end.
    rules->setOutUrlStr(ApiServerRoot() + kRulesPath);
    rules->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(rules, true);
}

// --- The route map

void CastingInfoViewController::mapLineButtonPressed()
{
    auto map = std::make_shared<MapCarViewController>();
    map->hidesBottomBarWhenPushed = true;
    // The trip as the list gave it: the map needs its projects' points.
    map->setCarDic(infoDataSource_);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(map, true);
}

// --- Signing up

void CastingInfoViewController::signUpClick()
{
    kit::log(QStringLiteral("点击我要报名"));
    // The form replaces the facts as header, so their texts are copied into the form's own labels
    // below; the labels in headerView keep theirs, which fillHeader set.
    tableView_->setTableHeaderView(signUpView_);
    feature2_->setText(feature_->text());
    favorable2_->setText(favorable_->text());
    averagePrice2_->setText(averagePrice_->text());
    district2_->setText(district_->text());
    phone2_->setText(phone_->text());
    setTime2_->setText(setTime_->text());
    personNumber2_->setText(personNumber_->text());
    // The header scrolls with the rows, so the table goes back to the top to bring the form into
    // view.
    tableView_->setContentOffset(QPointF(0, 0), true);
    tableView_->reloadData();
}

void CastingInfoViewController::signUpInputClick()
{
    kit::log(QStringLiteral("点击我要报名"));
    kit::Keyboard::endEditing(view(), true);
    const QString name = signUpUserTextfild_->text();
    const QString tel = userTelTextfild_->text();
    const QString number = signUpNumberTextfild_->text();
    // The check runs against the last loaded facts and answers with the text to show, or with an
    // empty one when the sign-up may go out. With a problem nothing is sent and the form stays
    // open.
    const QString problem = ViewingBusSignUp::detailProblem(name, tel, number, infoDatas_);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    sendViewingBusSignUp(this, infoDatas_[QStringLiteral("castid")], name, tel, number,
                         [this](bool status, const Value& result) { getHousebusApply(status, result); });
}

void CastingInfoViewController::getHousebusApply(bool status, const Value& result)
{
    // After a failed sign-up the form stays the header with its input intact, ready for another
    // try.
    if (!QVReplyCheck::take(status, result, {.failureText = QStringLiteral("报名失败！")}))
        return;
    AppStyle::Hud::success(QStringLiteral("报名成功！"));
    // The facts come back at once with their old numbers; the request below then refreshes them,
    // such as the count of people signed up.
    tableView_->setTableHeaderView(headerView);
    AppStyle::dressPushedScreen(this, ViewingBusTrip::text(infoDataSource_[QStringLiteral("title")]));
    requestDetail();
}

bool CastingInfoViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}
