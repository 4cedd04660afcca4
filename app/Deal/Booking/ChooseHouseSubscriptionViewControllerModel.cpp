/*
 * Turns the projects of a list reply into card values, into the project a tap hands on, and into
 * the text shown for names and prices. Prices take two steps: wholePrice reduces an average to
 * whole yuan, and shownPrice words that string, with "0" meaning no price in both.
 */
#include "Deal/Booking/ChooseHouseSubscriptionViewControllerModel.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"

using kit::Value;

ChooseHouseSubscriptionViewControllerModel::Card ChooseHouseSubscriptionViewControllerModel::card(
    int index, const QString& serverRoot) const
{
    const Value project = projects_.at(index);
    QString root = serverRoot;
    // The picture's path is appended as it stands, so a root ending in a slash loses it first:
    // "root/" and "/a.png" give "root/a.png".
    if (root.endsWith(u'/'))
        root.chop(1);
    return {project[QStringLiteral("name")].toString(), project[QStringLiteral("address")].toString(),
            wholePrice(project[QStringLiteral("averageprice")]), root + project[QStringLiteral("imgurl")].toString()};
}

Value ChooseHouseSubscriptionViewControllerModel::projectOpened(int index) const
{
    if (index < 0 || index >= count() || !projects_.at(index).isDictionary())
        return Value();
    // `htype` is set on a deep copy, so the project kept in projects_ stays as the reply gave it.
    Value project = projects_.at(index).mutableDeepCopy();
    project.set(QStringLiteral("htype"), QStringLiteral("1"));
    return project;
}

bool ChooseHouseSubscriptionViewControllerModel::searches(const QString& keyword)
{
    return !QString(keyword).remove(u' ').isEmpty();
}

QString ChooseHouseSubscriptionViewControllerModel::shownName(const QString& name)
{
    // Eight characters still show whole; nine become the first seven and "...".
    return name.size() > 8 ? name.left(7) + QStringLiteral("...") : name;
}

QString ChooseHouseSubscriptionViewControllerModel::wholePrice(const Value& averageprice)
{
    const auto price = kit::Money::fromValue(averageprice);
    // Integer division drops the fraction: 4300.5 is 430050 cents and gives "4300". An average of
    // 0.99 gives "0", which shownPrice words like a missing price.
    return price ? QString::number(price->cents() / 100) : QStringLiteral("0");
}

QString ChooseHouseSubscriptionViewControllerModel::shownPrice(const QString& price)
{
    return price == u"0" || price.isEmpty() ? QStringLiteral("待定")
                                            : kit::stringWithFormat(QStringLiteral("%@元/平起"), {price});
}
