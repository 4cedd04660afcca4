/*
 * Turns the referral form's input into request parameters and the server's values into text to
 * show. The house-type and area lists tie both ways together: parameters() sends positions in
 * them, and houseTypeAt() and areaAt() read positions back through entryAt(), so reordering a list
 * changes the meaning of what is sent and received. parameters() checks neither name nor phone;
 * that is formProblem()'s part. No function here keeps state.
 */
#include "Wallet/Referral/ReferralModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"

#include "kit/foundation/Money.h"
#include "kit/foundation/TypedText.h"

#include <optional>

using kit::Value;

namespace ReferralModel {

QStringList houseTypes()
{
    return {QStringLiteral("一居室"), QStringLiteral("二居室"), QStringLiteral("三居室"),
            QStringLiteral("四居室及四居室以上")};
}

QStringList areas()
{
    return {QStringLiteral("40m²~60m²"),   QStringLiteral("60m²~80m²"),   QStringLiteral("80m²~100m²"),
            QStringLiteral("100m²~110m²"), QStringLiteral("110m²~120m²"), QStringLiteral("120m²~140m²"),
            QStringLiteral("140m²~160m²"), QStringLiteral("160m²以上")};
}

QString title(int type)
{
    return type == 1 ? QStringLiteral("老带新") : QStringLiteral("客户推荐");
}

QString kindKey(const QString& chosen)
{
    // The match is on the exact label, and an empty text is not "不限": it falls through to "3".
    if (chosen == QStringLiteral("不限"))
        return QString();
    if (chosen == QStringLiteral("住宅"))
        return QStringLiteral("1");
    if (chosen == QStringLiteral("商铺"))
        return QStringLiteral("2");
    return QStringLiteral("3");
}

QString formProblem(const QString& name, const QString& phone)
{
    // The order decides which message is shown when several checks fail: with name and phone both
    // empty, the name's. A control character in the name is reported only once the phone has
    // passed.
    if (name.isEmpty())
        return kNoNameText;
    if (phone.isEmpty())
        return kNoPhoneText;
    if (!CustomTool::isValidtePhone(phone))
        return kBadPhoneText;
    if (kit::TypedText::hasControlCharacter(name))
        return kBadNameText;
    return QString();
}

Value parameters(const QString& name, const QString& phone, const QString& houseType, const QString& area,
                 const Value& projectRow)
{
    // indexOf() gives -1 for a text outside the list, which the maximum turns into 0, the first
    // entry. "80m²~100m²" is sent as 2, an empty area as 0.
    return Value::dictionary({{QStringLiteral("runame"), name},
                              {QStringLiteral("rutel"), phone},
                              {QStringLiteral("area"), std::max<qsizetype>(0, areas().indexOf(area))},
                              {QStringLiteral("housetype"), std::max<qsizetype>(0, houseTypes().indexOf(houseType))},
                              {QStringLiteral("id"), projectRow[QStringLiteral("id")]}});
}

namespace {

QString entryAt(const QStringList& list, const Value& position)
{
    // Integers, doubles and strings with something in them may be positions; whatever else arrives
    // yields an empty text.
    if (!position.isInteger() && !(position.isString() && !position.toString().trimmed().isEmpty()) &&
        !position.isDouble())
        return QString();
    bool ok = true;
    // " 2 " is trimmed and read as 2, the third entry; "2.5" is no whole number, so it clears `ok`
    // and gives nothing.
    const qint64 index = position.isString() ? position.toString().trimmed().toLongLong(&ok) : position.integerValue();
    if (!ok || index < 0)
        return QString();
    // Clamped while still 64 bits wide, so that a huge position cannot wrap in the cast. Position
    // 9 in the four house types becomes 3. The list must not be empty.
    return list.at(static_cast<qsizetype>(std::min<qint64>(index, list.size() - 1)));
}

}  // namespace

QString priceText(const Value& price)
{
    // An amount in the fewest places it needs; anything else as the server sent it ("--" for nothing).
    const std::optional<kit::Money> money = kit::Money::fromValue(price);
    return (money ? money->decimal() : CellText::changeString(price, QString(), QStringLiteral("--"))) +
        QStringLiteral("元/平");
}

QString houseTypeAt(const Value& room)
{
    return entryAt(houseTypes(), room);
}

QString areaAt(const Value& roareaom)
{
    return entryAt(areas(), roareaom);
}

std::vector<Step> progress(const Value& states)
{
    // There are five steps whatever arrives, so a caller can index them without looking at the
    // reply.
    std::vector<Step> steps(5);
    if (!states.isArray())
        return steps;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, states.count()); ++i) {
        const Value state = states.at(i);
        Step& step = steps[static_cast<size_t>(i)];
        // A date is taken only for a reached step; a time sent with an unreached one is dropped.
        step.reached = state[QStringLiteral("success")].boolValue();
        if (step.reached)
            // The date alone, whether the time follows a "T" or a blank.
            step.date = CellText::changeString(state[QStringLiteral("time")]).section(u'T', 0, 0).section(u' ', 0, 0);
    }
    return steps;
}

QStringList stepTitles()
{
    return {QStringLiteral("推荐成功"), QStringLiteral("客户到访"), QStringLiteral("客户认筹"),
            QStringLiteral("客户认购"), QStringLiteral("客户签约")};
}

}  // namespace ReferralModel
