#pragma once

#include <QChar>
#include <QStringView>

// The mainland resident identity number (GB 11643): 6 digits of the region, the birthday as
// yyyyMMdd, 3 digits of order and a check character.
namespace kit::IdentityCard {

// The check character of the first 17 digits: their sum weighted 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2,
// modulo 11, read in "10X98765432".
QChar checkDigit(QStringView first17);

// Whether `number` is one: 17 digits, a birthday that exists (from 1900 on), then its check
// character ("x" read as "X").
bool isValid(QStringView number);

}  // namespace kit::IdentityCard
