/*
 * Turns the list reply held through setData into answers for the delegation screen, while the
 * static methods work from the tapped message alone and so need no reply beforehand.
 */
#include "Assistant/Delegation/DelegationListModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "kit/foundation/Format.h"

#include <QUrl>

bool DelegationListModel::allLoaded(qsizetype held) const
{
    // False until a reply is held, so the list cannot count as finished before a count is known;
    // with a count of 20, 19 held messages give false and 20 give true.
    return data_.isDictionary() && held >= data_[QStringLiteral("count")].integerValue();
}

QString DelegationListModel::redPacketAddress(const QString& serverRoot) const
{
    return kit::stringWithFormat(
        QStringLiteral("%@app/html/redpackets/redpackets-details.html?id=%@"),
        {serverRoot, QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(data_[QStringLiteral("id")])))});
}

QString DelegationListModel::redPacketTitle() const
{
    return CellText::changeString(data_[QStringLiteral("title")]);
}

QString DelegationListModel::reportAddress(const QString& serverRoot, const kit::Value& message)
{
    return kit::stringWithFormat(
        QStringLiteral("%@app/html/report-details.html?reportid=%@"),
        {serverRoot,
         QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(message[QStringLiteral("reportid")])))});
}

kit::Value DelegationListModel::recommendedProject(const kit::Value& message, int innerRow)
{
    const kit::Value projects = message[QStringLiteral("findhousecollection")];
    // With two projects, inner row 3 gives index 0, while row 5 gives index 2, which is past the
    // end and yields an empty value, as do rows 0 to 2.
    const int index = innerRow - 3;
    if (!projects.isArray() || index < 0 || index >= projects.count())
        return kit::Value();
    return projects.at(index);
}

double DelegationListModel::rowHeight(const kit::Value& message)
{
    return HuntDelegationModel::rowHeight(message, AppStyle::Page::width());
}
