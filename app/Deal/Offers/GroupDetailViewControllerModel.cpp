/*
 * Turns the offer's row and detail into the page's texts and parameters, and guards the sign-up.
 * Nothing is cached: each getter reads its key at the call, so a changed detail shows at the next
 * read. The only state added here is the flag that beginSignUp() raises and signUpEnded() clears.
 */
#include "Deal/Offers/GroupDetailViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "Deal/Offers/OfferShare.h"
#include "kit/foundation/Money.h"

using kit::Value;

GroupDetailViewControllerModel::GroupDetailViewControllerModel() : OfferDetailScreenModel(QStringLiteral("imgurl")) {}

QString GroupDetailViewControllerModel::projectText() const
{
    return CellText::changeString(detail_[QStringLiteral("hname")]);
}

QString GroupDetailViewControllerModel::priceText() const
{
    const Value price = detail_[QStringLiteral("averageprice")];
    const auto perMetre = kit::Money::fromValue(price);
    // A price that reads as an amount gets two decimals and the unit, so 9850.5 gives
    // "9850.50元/㎡"; anything else is shown as sent.
    return perMetre ? QStringLiteral("%1元/㎡").arg(perMetre->fixed(2)) : CellText::changeString(price);
}

QString GroupDetailViewControllerModel::endTimeText() const
{
    // Puts a space for the T between day and time: "T18:00" becomes " 18:00".
    return CellText::changeString(detail_[QStringLiteral("endtime")]).replace(u'T', u' ');
}

QString GroupDetailViewControllerModel::peopleText() const
{
    return QString::number(detail_[QStringLiteral("joinnum")].intValue());
}

QString GroupDetailViewControllerModel::shareText() const
{
    return groupShareText(detail_[QStringLiteral("endtime")]);
}

bool GroupDetailViewControllerModel::beginSignUp()
{
    if (signingUp_)
        return false;
    signingUp_ = true;
    return true;
}

Value GroupDetailViewControllerModel::signUpParameters() const
{
    return Value::dictionary({{QStringLiteral("id"), offerId()}});
}

void GroupDetailViewControllerModel::signUpEnded(bool accepted)
{
    // Cleared whatever the outcome, or no later sign-up could start.
    signingUp_ = false;
    // The count is raised in the detail itself, so peopleText() goes from 41 to 42 without a new
    // request; with no dictionary there is no count to raise.
    if (accepted && detail_.isDictionary())
        detail_.set(QStringLiteral("joinnum"), detail_[QStringLiteral("joinnum")].integerValue() + 1);
}

bool GroupDetailViewControllerModel::hasProject() const
{
    return !CellText::isEmpty(detail_[QStringLiteral("hid")]);
}

QString GroupDetailViewControllerModel::projectId() const
{
    return CellText::changeString(detail_[QStringLiteral("hid")]);
}

int GroupDetailViewControllerModel::projectType() const
{
    return detail_[QStringLiteral("htype")].intValue();
}
