#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// Prices as the personal lists show them, read through kit::Money.
namespace ListPrices {

// A price per square metre: the amount in the fewest places it needs and "元/m²" ("12000元/m²");
// `pending` for a price of 0 and for what is not an amount (missing, empty, "面议").
QString perSquareMetre(const kit::Value& price, const QString& pending);

}  // namespace ListPrices
