/*
 * Works out display texts and request fields from raw server values, treating missing ones through
 * the CellText rules. picture decides whether an address is already full and leaves the rest to
 * serverPicture, while priceText parses the figure so that amounts are written uniformly.
 * followFlag and followKey have to stay in step, because the flag must be written back under the
 * spelling it was read from.
 */
#include "AppShell/Helpers/AssistantCellRules.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Money.h"

namespace AssistantCellRules {

QString timeText(const kit::Value& datetime)
{
    if (datetime.isNull())
        return QString();
    const kit::Value shown = QuvanExtention::getQVTimeStringFromDateStr(datetime);
    return shown.isString() ? shown.toString() : QString();
}

QString serverPicture(const kit::Value& path)
{
    if (CellText::isEmpty(path))
        return QString();
    QString root = ApiServerRoot();
    // The last character is cut unconditionally, so the root has to end in "/" and the path has to
    // begin with one; nothing is put between them.
    root.chop(1);
    return root + CellText::textOf(path);
}

QString picture(const kit::Value& pic, FullAddress rule)
{
    if (CellText::isEmpty(pic))
        return QString();
    const QString text = CellText::textOf(pic);
    const bool full =
        rule == FullAddress::DotCom ? text.contains(QStringLiteral(".com")) : text.contains(QStringLiteral("http"));
    return full ? text : serverPicture(pic);
}

QString priceText(const kit::Value& price, Zero zero)
{
    // A project without a price has none yet.
    if (CellText::isEmpty(price))
        return QStringLiteral("待定");
    QString text = CellText::textOf(price);
    // For example "12000元/平" becomes "12000/平" here, the split below leaves "12000", and the unit
    // is put back at the end. "0元" becomes "0" and meets the zero rule.
    text.remove(QStringLiteral("元"));
    if (text == QStringLiteral("待定"))
        return text;
    if (text == QStringLiteral("0"))
        return zero == Zero::Pending ? QStringLiteral("待定") : text;
    // Exactly one slash separates figure and unit; with none, or more than one, the whole text is
    // taken as the figure.
    const QStringList parts = text.split(QLatin1Char('/'));
    const QString figure = parts.size() == 2 ? parts.first() : text;
    const std::optional<kit::Money> amount = kit::Money::parse(figure);
    // An amount as it reads; a figure that is none as the reply has it.
    return (amount ? amount->decimal() : figure) + QStringLiteral("元/平");
}

std::optional<bool> followFlag(const kit::Value& project)
{
    // The key's presence decides, not its value: a false `isAttention` wins over a true
    // `isattention`.
    if (project.contains(QStringLiteral("isAttention")))
        return project[QStringLiteral("isAttention")].boolValue();
    if (project.contains(QStringLiteral("isattention")))
        return project[QStringLiteral("isattention")].boolValue();
    return std::nullopt;
}

QString followKey(const kit::Value& project)
{
    // A project with neither key gets `isattention`, so its flag is then written under that
    // spelling.
    return project.contains(QStringLiteral("isAttention")) ? QStringLiteral("isAttention")
                                                           : QStringLiteral("isattention");
}

QString projectId(const kit::Value& project)
{
    // A null `hid` counts as absent, and a project with neither id gives the empty text.
    const kit::Value hid = project[QStringLiteral("hid")];
    return CellText::changeString(hid.isNothing() ? project[QStringLiteral("houseid")] : hid);
}

}  // namespace AssistantCellRules
