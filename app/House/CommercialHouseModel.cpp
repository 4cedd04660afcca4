/*
 * Turns the chosen tab and filters into the values that the list's screening request carries.
 */
#include "House/CommercialHouseModel.h"

#include "AppShell/Stores/ProjectSummary.h"

namespace CommercialHouseModel {

namespace {

// A missing key becomes a null value, which stays distinct from a key that holds an empty string.
kit::Value keyValue(const std::optional<QString>& key)
{
    return key ? kit::Value(*key) : kit::Value();
}

}  // namespace

Kind kindOf(Tab tab)
{
    if (tab == Tab::Shops)
        return {QStringLiteral("2"), ProjectKindShop};
    // Offices are the fallback: a tab other than Shops ends here.
    return {QStringLiteral("3"), ProjectKindOffice};
}

QString listMarker()
{
    return QStringLiteral("1");
}

ScreeningQuery query(const std::optional<QString>& areakey, const std::optional<QString>& pricekey,
                     const std::optional<QString>& featurekey, const QString& htypes)
{
    return {keyValue(areakey),  keyValue(pricekey),       keyValue(featurekey),
            kit::Value(htypes), kit::Value(listMarker()), kit::Value(QStringLiteral("0"))};
}

}  // namespace CommercialHouseModel
