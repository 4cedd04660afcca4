/*
 * Turns the project's dictionary into what the map screen needs: the page address, the title, the
 * values passed on to other screens, and the parts of a building link.
 */
#include "House/ProjectRooms/FloorChooseHouseVCModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

#include <QUrl>

using kit::Value;

namespace {

// Encoding keeps an id from breaking up the query: "a&b" is sent as "a%26b".
QString sandMapQueryText(const Value& value)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(value)));
}

}  // namespace

QString FloorChooseHouseVCModel::pageAddress() const
{
    return ApiServerRoot() +
        kit::stringWithFormat(
               QStringLiteral("app/html/sand-map.html?hid=%@&ios=1&islink=ios&bid=%@"),
               {sandMapQueryText(dataDic_[QStringLiteral("hid")]), sandMapQueryText(dataDic_[QStringLiteral("bid")])});
}

QString FloorChooseHouseVCModel::screenTitle() const
{
    const Value title = dataDic_[QStringLiteral("title")];
    // The name stands in only when the title is absent.
    return CellText::changeString(title.isAbsent() ? dataDic_[QStringLiteral("name")] : title);
}

int FloorChooseHouseVCModel::htype() const
{
    return dataDic_[QStringLiteral("htype")].intValue();
}

QString FloorChooseHouseVCModel::hid() const
{
    return CellText::changeString(dataDic_[QStringLiteral("hid")]);
}

Value FloorChooseHouseVCModel::gridPhone() const
{
    const Value given = dataDic_[QStringLiteral("phone")];
    if (given.isAbsent())
        return Value();
    // "400 123 转 45" becomes "400123,45": the extension word turns into a comma, then the spaces
    // go. An absent phone stays absent and does not become text.
    QString text = kit::stringWithFormat(QStringLiteral("%@"), {given});
    text.replace(QStringLiteral("转"), QStringLiteral(","));
    text.remove(u' ');
    return Value(text);
}

QStringList FloorChooseHouseVCModel::buildingLinkParts(const QString& url)
{
    // Decoding comes before the split, so "testapp%3A12" is recognised just as "testapp:12" is.
    QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(u':');
    if (parts.size() >= 2 && parts.first() == u"testapp")
        return parts;
    return {};
}
