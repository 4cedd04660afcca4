/*
 * Turns the list's kind and the chosen filter keys into ready values, keeping no state, so the
 * functions can be called in any order.
 */
#include "House/ScreenHouesViewControllerModel.h"

namespace ScreenHouesViewControllerModel {

QString openingEvent(int ispoop)
{
    return ispoop == 1 ? QStringLiteral("quvanapp_xinfang") : QStringLiteral("quvanapp_weifang");
}

bool offersMap(int ispoop)
{
    return ispoop == 1 || ispoop == 2;
}

int mapIsNew(int ispoop)
{
    // offersMap accepts just the kinds that give 0 or 1 here: kind 1 gives 0 and kind 2 gives 1.
    return ispoop - 1;
}

QString listMarker()
{
    return QStringLiteral("2");
}

ScreeningQuery query(const std::optional<QString>& areakey, const std::optional<QString>& pricekey,
                     const std::optional<QString>& featurekey, int ispoop)
{
    // The braces fill ScreeningQuery by position, so this order must follow its fields.
    return {kit::Value(areakey.value_or(QStringLiteral("0"))),
            kit::Value(pricekey.value_or(QString())),
            kit::Value(featurekey.value_or(QString())),
            kit::Value(QStringLiteral("1")),
            kit::Value(listMarker()),
            kit::Value(ispoop == 2 ? QStringLiteral("1") : QStringLiteral("0"))};
}

}  // namespace ScreenHouesViewControllerModel
