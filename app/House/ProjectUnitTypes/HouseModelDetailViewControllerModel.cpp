/*
 * Turns one unit-type reply into everything the page asks for. detailArrived copies the reply into
 * detail_ and derives the description and the two lists from it; the section methods then work out
 * number and order from that state at each call, caching nothing. sectionCount and sectionKind
 * apply the same presence tests, so a change to one needs the same change in the other. The phone,
 * picture, consultant and share texts are read from detail_ on demand.
 */
#include "House/ProjectUnitTypes/HouseModelDetailViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"

#include <QRegularExpression>

using kit::Value;

namespace {

bool unitTypeHasRows(const Value& list)
{
    return list.isArray() && !list.isEmpty();
}

Value unitTypeListOrEmpty(const Value& list)
{
    return unitTypeHasRows(list) ? list : Value::array();
}

}  // namespace

void HouseModelDetailViewControllerModel::clear()
{
    // iscollect_ is not reset here: the mark keeps its value until the next reply or favourite
    // change.
    detail_ = Value::dictionary();
    ot_housetype_ = Value::array();
    equalhouse_ = Value::array();
    description_.reset();
}

void HouseModelDetailViewControllerModel::detailArrived(const Value& data)
{
    // Clearing first keeps keys of the previous unit type from surviving the key-by-key copy
    // below, and leaves description_ unset unless this reply brings one.
    clear();
    for (const auto& [key, value] : data.entries())
        detail_.set(key, value);
    iscollect_ = detail_["iscollect"].boolValue();
    const Value description = detail_["description"];
    if (description.isString() && !description.toString().isEmpty())
        description_ = description.toString();
    ot_housetype_ = unitTypeListOrEmpty(detail_["ot_housetype"]);
    equalhouse_ = unitTypeListOrEmpty(detail_["equalhouse"]);
}

QString HouseModelDetailViewControllerModel::favouriteTitle() const
{
    return iscollect_ ? QStringLiteral("已收藏") : QStringLiteral("收藏");
}

Value HouseModelDetailViewControllerModel::otherTypes() const
{
    // Without a group this is a null Value, on which the section methods still look up "data" and
    // find no rows.
    return unitTypeHasRows(ot_housetype_) ? ot_housetype_.at(0) : Value();
}

int HouseModelDetailViewControllerModel::sectionCount() const
{
    if (!loaded())
        return 0;
    const int d = description_ ? 1 : 0;
    const int o = unitTypeHasRows(otherTypes()["data"]) ? 1 : 0;
    const int e = unitTypeHasRows(equalhouse_) ? 1 : 0;
    // The 2 stands for the figures and the row to choose a room. With a description and projects
    // in the district but no other types, the count is 2 + 1 + 0 + 1 = 4.
    return 2 + d + o + e;
}

HouseModelDetailViewControllerModel::Section HouseModelDetailViewControllerModel::sectionKind(int section) const
{
    const int d = description_ ? 1 : 0;
    // The strip shows the first group's unit types; a group without any has no section.
    const int o = unitTypeHasRows(otherTypes()["data"]) ? 1 : 0;
    // Each optional section shifts the ones after it. With a description (d = 1) the order is 0
    // figures, 1 analysis, 2 choose, 3 other types, 4 same area; without one, choosing moves up to
    // 1 and other types to 2.
    if (section == 0)
        return Section::Figures;
    if (d && section == 1)
        return Section::Analysis;
    if (section == 1 + d)
        return Section::ChooseNow;
    if (o && section == 2 + d)
        return Section::OtherTypes;
    // Whatever matched nothing above ends here, an index past the end included, so callers must
    // stay below sectionCount().
    return Section::SameArea;
}

QString HouseModelDetailViewControllerModel::sectionTitle(Section section)
{
    switch (section) {
    case Section::OtherTypes: return QStringLiteral("同楼盘其他户型");
    case Section::SameArea: return QStringLiteral("同区域其他楼盘");
    default: return QString();
    }
}

QString HouseModelDetailViewControllerModel::phoneText() const
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QString text = CellText::textOf(detail_["phone"]);
    // "400 100 转 8" becomes "400100,8"; the blanks around the mark go in the next step.
    text.replace(QStringLiteral("转"), QStringLiteral(","));
    text.remove(blanks);
    return text;
}

bool HouseModelDetailViewControllerModel::hasPhone() const
{
    // The null test has to come first: a JSON null reads "<null>", which would pass as a non-empty
    // phone text.
    return !detail_["phone"].isNothing() && !phoneText().isEmpty();
}

QString HouseModelDetailViewControllerModel::headerImageAddress() const
{
    const Value path = detail_["timg"];
    if (CellText::isEmpty(path))
        return QString();
    return GlobalMethods::imageUrlString(CellText::changeString(path));
}

Value HouseModelDetailViewControllerModel::consultants() const
{
    return unitTypeListOrEmpty(detail_["lineuse"]);
}

QString HouseModelDetailViewControllerModel::shareLink() const
{
    return CellText::changeString(detail_["shareurl"]);
}

QString HouseModelDetailViewControllerModel::shareTextFor(const Value& dic)
{
    const auto total = kit::Money::fromValue(dic["totalprice"]);
    QString summary = kit::stringWithFormat(QStringLiteral("%@%@，位于%@，总价为：%@"),
                                            {CellText::changeString(dic["hname"]), CellText::changeString(dic["tname"]),
                                             CellText::changeString(dic["areaname"]),
                                             total ? total->fixed(2) + QStringLiteral("元") : QStringLiteral("--")});
    // Only the summary is cut. The link is joined afterwards, so it stays whole and the full text
    // may exceed the limit.
    if (summary.size() > kShareSummaryLimit)
        summary = summary.left(kShareSummaryLimit);
    const QString link = CellText::changeString(dic["shareurl"]);
    return link.isEmpty() ? summary : kit::stringWithFormat(QStringLiteral("%@ %@"), {summary, link});
}
