/*
 * Runs the referral form: two text rows whose contents are kept in nameText_ and phoneText_, and
 * three choice rows drawn from houseType_, area_ and buildingname_. Cells are built anew whenever
 * the table asks, so these members, not the cells, hold the form's state. Tapping a house type or
 * area row opens a pop-up, whose answer comes back through selectDataString and redraws the table.
 * Submitting checks the name and phone, posts the referral, and leaves the screen only after the
 * reply passes its check.
 */
#include "Wallet/Referral/AddRecommendViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Referral/ReferralModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

using kit::Value;

const QString AddRecommendViewController::kTitle = QStringLiteral("立即推荐");

// Both choices start with a preset, so the user can submit without opening either pop-up.
AddRecommendViewController::AddRecommendViewController()
    : houseType_(ReferralModel::houseTypes().at(0)), area_(ReferralModel::areas().at(ReferralModel::kPresetArea))
{
}

void AddRecommendViewController::loadView()
{
    buildAddRecommendViewController(this);
}

void AddRecommendViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(commitBtn, this, &AddRecommendViewController::commitButtonPressed);
    AppStyle::dressPushedScreen(this, kTitle, 100);
    kit::Keyboard::endEditingOnTap(mainTable);
}

// Finds an input through the table, since no pointer to it is kept. kNameTag leads to row 0 of
// section 0 and any other tag to row 1, where the tag must also match. The result is null before
// the layout has set the table, or while the table has no cell for that row, so callers must check
// it.
kit::TextField* AddRecommendViewController::field(int tag) const
{
    if (!mainTable)
        return nullptr;
    kit::TableViewCell* cell = mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(tag == kNameTag ? 0 : 1, 0));
    return cell ? dynamic_cast<kit::TextField*>(cell->contentView()->viewWithTag(tag)) : nullptr;
}

void AddRecommendViewController::endEditing()
{
    for (const int tag : {kNameTag, kPhoneTag}) {
        if (kit::TextField* input = field(tag))
            input->resignFirstResponder();
    }
}

void AddRecommendViewController::textFieldDidEndEditing(kit::TextField& textField)
{
    // Kept, so that a redrawn row shows what was typed.
    if (textField.tag() == kNameTag)
        nameText_ = textField.text();
    else if (textField.tag() == kPhoneTag)
        phoneText_ = textField.text();
}

bool AddRecommendViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void AddRecommendViewController::commitButtonPressed(kit::Button*)
{
    // The text is read from the live field, because the one being edited may not have reported its
    // text through textFieldDidEndEditing yet. If the row has no cell, the text kept earlier
    // stands in for it.
    const QString name = field(kNameTag) ? field(kNameTag)->text() : nameText_;
    const QString phone = field(kPhoneTag) ? field(kPhoneTag)->text() : phoneText_;
    // Stored before anything can fail, so a rejected form or a refused referral still has the
    // typed text when the rows are redrawn.
    nameText_ = name;
    phoneText_ = phone;
    endEditing();
    // An empty answer means the form may be sent; any other text is shown as the failure, and no
    // request is made.
    const QString problem = ReferralModel::formProblem(name, phone);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getAddRecommendations, this,
                           [this](bool status, const Value& result) { getAddRecommendations(status, result); });
    // The receiver is set before the request goes out, so the reply has somewhere to arrive.
    client->setDelegate(delegate);
    client->postAddRecommendations(ReferralModel::parameters(name, phone, houseType_, area_, recommdata_));
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
}

void AddRecommendViewController::getAddRecommendations(bool status, const Value& result)
{
    // A refusal says why; the form keeps what was typed for another try.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("提交失败")});
    // Staying on the screen is what allows another try; only an accepted referral gets past this
    // line to the pop.
    if (!reply)
        return;
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The pop-up hands back only the chosen text, so marker_, set when the pop-up was opened, decides
// which member takes it. The marker strings here must match those in didSelectRowAtIndexPath, or
// the choice is dropped without notice.
void AddRecommendViewController::selectDataString(const QString& string)
{
    if (marker_ == QStringLiteral("意向居室"))
        houseType_ = string;
    else if (marker_ == QStringLiteral("意向面积"))
        area_ = string;
    // Reloading builds new text fields from nameText_ and phoneText_, so typed text has to be
    // stored there before this runs.
    mainTable->reloadData();
}

int AddRecommendViewController::numberOfSections(kit::TableView&)
{
    return 2;
}

int AddRecommendViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    // A change of these counts also needs a change in the layout, which sizes its unscrollable
    // table for five rows.
    return section == 0 ? 2 : 3;
}

kit::TableViewCell* AddRecommendViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, QStringLiteral("cell"));
    if (indexPath.section == 0) {
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        kit::TextField* input = indexPath.row == 0
            ? AddRecommendRows::entry(cell, QStringLiteral("被推荐人姓名"), QStringLiteral("请您输入推荐人姓名"),
                                      kNameTag, nameText_)
            : AddRecommendRows::entry(cell, QStringLiteral("客户手机号码"), QStringLiteral("请您输入客户电话"),
                                      kPhoneTag, phoneText_);
        if (indexPath.row == 1)
            input->setKeyboardType(kit::KeyboardType::NumberPad);
        input->setDelegate(this);
        return cell;
    }
    switch (indexPath.row) {
    case 0: AddRecommendRows::choice(cell, QStringLiteral("意向居室"), houseType_); break;
    case 1: AddRecommendRows::choice(cell, QStringLiteral("意向面积"), area_); break;
    default: AddRecommendRows::choice(cell, QStringLiteral("意向楼盘"), buildingname_); break;
    }
    // The arrow marks just the two rows that open a pop-up; the project in row 2 is set from
    // outside through setBuildingname.
    if (indexPath.row < 2)
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

double AddRecommendViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double AddRecommendViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 10;
}

void AddRecommendViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Lets through only rows 0 and 1 of section 1, the same rows that carry the arrow.
    if (indexPath.section != 1 || indexPath.row > 1)
        return;
    // Editing ends first, so that the typed text is kept before a choice reloads the table.
    endEditing();
    marker_ = indexPath.row == 0 ? QStringLiteral("意向居室") : QStringLiteral("意向面积");
    const QSizeF size = kit::Window::screenSize();
    // Removes an earlier pop-up so that two never stack. popup_ is a QPointer and turns null by
    // itself once its pop-up is deleted, so the test holds even if the pop-up is already gone.
    if (popup_)
        popup_->deleteLater();
    popup_ = new PopTableView(QRectF(0, 0, size.width(), size.height()),
                              indexPath.row == 0 ? ReferralModel::houseTypes() : ReferralModel::areas(), marker_);
    popup_->setDelegate(std::static_pointer_cast<PopTableViewDelegate>(kit::sharedFrom(this)));
    view()->addSubview(popup_);
}
