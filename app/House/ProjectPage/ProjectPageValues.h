#pragma once

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>

// How the project page's files read its replies: no widgets, so its model reads them the same way.
namespace projectpage {

// The server root without its final "/": picture paths of replies follow it directly.
inline QString root()
{
    QString text = ApiServerRoot();
    if (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// A reply value as the rows show it.
inline QString text(const kit::Value& value)
{
    return CellText::changeString(value);
}

// The value's text as an integer, the way the rows read prices and flags.
inline int integer(const kit::Value& value)
{
    return value.isNothing() ? 0 : value.intValue();
}

// A price from a reply as the rows show it: the amount in the fewest places it needs ("8800",
// "8800.5"); a value that is not an amount shows as it came.
inline QString price(const kit::Value& value)
{
    const auto amount = kit::Money::fromValue(value);
    return amount ? amount->decimal() : text(value);
}

// Whether a reply carries a price: a project without one (nothing, zero) shows "待定". A text that
// is not an amount counts by its leading digits, as it always has.
inline bool hasPrice(const kit::Value& value)
{
    const auto amount = kit::Money::fromValue(value);
    return amount ? !amount->isZero() : integer(value) != 0;
}

}  // namespace projectpage
