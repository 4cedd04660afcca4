/*
 * Turns the adviser record into the texts, call address and head height the page shows. It keeps
 * no state besides the record, so each answer is worked out anew from dataDic_ and follows the
 * last setDataDic.
 */
#include "Assistant/Threads/MyHuntAdviserModel.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Format.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/TextMeasurer.h"

QString MyHuntAdviserModel::nameText() const
{
    QString name = CellText::changeString(dataDic_[QStringLiteral("name")]);
    if (name.isEmpty())
        return QString();
    // The title may stand anywhere in the name; without this test it would appear twice.
    if (name.contains(QStringLiteral("楼盘分析师")))
        return name;
    return kit::stringWithFormat(QStringLiteral("%@(楼盘分析师)"), {name});
}

QString MyHuntAdviserModel::followedRowTitle() const
{
    return QStringLiteral("管理我关注的楼盘（%1/%2）")
        .arg(dataDic_[QStringLiteral("currentcount")].integerValue())
        .arg(dataDic_[QStringLiteral("maxcount")].integerValue());
}

QString MyHuntAdviserModel::callAddress() const
{
    // Trimmed first, so a phone of blanks counts as none.
    const QString phone = CellText::changeString(dataDic_[QStringLiteral("phone")]).trimmed();
    return phone.isEmpty() ? QString() : kit::stringWithFormat(QStringLiteral("tel:%@"), {phone});
}

QFont MyHuntAdviserModel::explainFont()
{
    return AppStyle::Font::body();
}

double MyHuntAdviserModel::headHeight(const QString& explain, double width)
{
    if (explain.isEmpty())
        return 129;
    // The 10 is the line spacing. A text measured 60 high gives a row of 189; 129 is the part that
    // does not depend on the text.
    return kit::TextMeasurer::boundingSize(explain, explainFont(), width, 10).height() + 129;
}
