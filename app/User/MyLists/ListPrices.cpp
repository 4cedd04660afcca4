/*
 * Formats a price per square metre, or returns the caller's own text when there is no amount other
 * than zero.
 */
#include "User/MyLists/ListPrices.h"

#include "kit/foundation/Money.h"

#include <optional>

namespace ListPrices {

QString perSquareMetre(const kit::Value& price, const QString& pending)
{
    const std::optional<kit::Money> money = kit::Money::fromValue(price);
    return money && !money->isZero() ? money->decimal() + QStringLiteral("元/m²") : pending;
}

}  // namespace ListPrices
