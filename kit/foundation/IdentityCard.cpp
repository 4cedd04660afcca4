/*
 * Checks an 18-character identity number by its form, its birthday and its weighted check
 * character.
 */
#include "IdentityCard.h"

#include <QDate>
#include <QString>

namespace kit::IdentityCard {

QChar checkDigit(QStringView first17)
{
    // A weighted sum of 167 leaves 2 modulo 11, and index 2 of kChecks is 'X'.
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kChecks[] = "10X98765432";
    int sum = 0;
    for (qsizetype i = 0; i < 17 && i < first17.size(); ++i)
        sum += first17[i].digitValue() * kWeights[i];
    return QChar::fromLatin1(kChecks[sum % 11]);
}

bool isValid(QStringView number)
{
    if (number.size() != 18)
        return false;
    // Only ASCII digits pass, so checkDigit gets a digitValue() of 0 to 9 for each position.
    for (qsizetype i = 0; i < 17; ++i)
        if (number[i] < u'0' || number[i] > u'9')
            return false;
    const QDate birthday = QDate::fromString(number.mid(6, 8).toString(), QStringLiteral("yyyyMMdd"));
    if (!birthday.isValid() || birthday.year() < 1900)
        return false;
    return checkDigit(number.left(17)) == number[17].toUpper();
}

}  // namespace kit::IdentityCard
