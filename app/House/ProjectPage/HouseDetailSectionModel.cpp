/*
 * Turns a project's detail reply into what a sectioned table needs to know: rows, heights and
 * headers for each section. fromDetail reads the reply once into flags and counts, and the other
 * queries work from those alone, so they stay consistent with each other until a field changes.
 * The same flag often decides a section's rows, header height and header view, so a changed
 * condition has to be followed through all three.
 */
#include "House/ProjectPage/HouseDetailSectionModel.h"

#include <algorithm>

using kit::Value;
using Section = HouseDetailSection;

namespace {

// An absent key counts as present: only JSON null hides a section.
bool present(const Value& value)
{
    return !value.isNull();
}

}  // namespace

Section HouseDetailSectionModel::at(int index)
{
    // Out-of-range indexes land on the nearest section: -1 gives the first, and kSections or more
    // gives the last.
    return static_cast<Section>(std::clamp(index, 0, kSections - 1));
}

// isShowExpandle is not read from the reply, so a model built again starts with its default and
// the caller must carry over an opened summary.
HouseDetailSectionModel HouseDetailSectionModel::fromDetail(const Value& detail, int htype)
{
    HouseDetailSectionModel model;
    model.htype = htype;
    // Without a dictionary only htype is filled in and the other fields keep their defaults.
    if (!detail.isDictionary())
        return model;
    model.isNewFavorable = present(detail[QStringLiteral("newfavorable")]);
    model.isContainRowNumber = present(detail[QStringLiteral("rownumber")]);
    model.isContainHouseType = present(detail[QStringLiteral("housetype")]);
    model.isContainLineUser = present(detail[QStringLiteral("lineuser")]);
    const Value grade = detail[QStringLiteral("grade")];
    // Stricter than the null test used above: an absent or empty grade counts as none.
    model.hasGrade = grade.isDictionary() && !grade.isEmpty();
    const Value comment = detail[QStringLiteral("comment")];
    model.commentCount = comment.isArray() ? static_cast<int>(comment.count()) : 0;
    model.issandmap = detail[QStringLiteral("issandmap")].boolValue();
    model.isContainDynamic = present(detail[QStringLiteral("stnew")]);
    const Value chart = detail[QStringLiteral("averagepricechats")];
    model.isContatinChart = chart.isArray() && chart.count() > 0;
    model.isContainOtherHouse = present(detail[QStringLiteral("equalhouse")]);
    return model;
}

int HouseDetailSectionModel::rows(Section section) const
{
    switch (section) {
    // Opening the summary adds a second row instead of only stretching the first.
    case Section::Summary: return isShowExpandle ? 2 : 1;
    case Section::Offer: return isNewFavorable ? 2 : 0;
    case Section::Queue: return isContainRowNumber ? 1 : 0;
    case Section::UnitTypes: return isContainHouseType ? 1 : 0;
    case Section::SitePlan: return residential() && issandmap ? 1 : 0;
    case Section::Rating: return residential() ? 1 : 0;
    // With no comments one row remains, and rowHeight makes it 44 tall instead of 80; three
    // comments give three rows of 80.
    case Section::Comments: return residential() ? std::max(commentCount, 1) : 0;
    case Section::Map: return 1;
    case Section::Chart: return isContatinChart ? 1 : 0;
    case Section::Dynamic: return isContainDynamic ? 2 : 0;
    case Section::SameArea: return isContainOtherHouse ? 1 : 0;
    // The consultants' strip has a header and no row (the row's height is kept for when it shows).
    case Section::Consultants: return 0;
    }
    // Reached only by a value outside the listed sections; the switch has no default, so compilers
    // can warn when a new section is left out.
    return 0;
}

double HouseDetailSectionModel::rowHeight(Section section, int row) const
{
    switch (section) {
    // Closed, the summary is one row of 266; opened, its first row shrinks to 240 and the second
    // adds 411, 651 in total.
    case Section::Summary: return row == 0 ? (isShowExpandle ? 240 : 266) : 411;
    case Section::Offer: return row == 0 ? 66 : 44;
    case Section::Queue: return 66;
    case Section::UnitTypes: return isContainHouseType ? 178 : kHidden;
    case Section::SitePlan: return 180;
    // The rating row exists without a grade too, as a short row of 44.
    case Section::Rating: return hasGrade ? 105 : 44;
    case Section::Comments: return commentCount > 0 ? 80 : 44;
    case Section::Map: return 250;
    case Section::Chart: return 178;
    case Section::Dynamic: return row == 0 ? 88 : 44;
    case Section::SameArea: return 200;
    case Section::Consultants: return isContainLineUser ? 144 : kHidden;
    }
    return kHidden;
}

double HouseDetailSectionModel::headerHeight(Section section) const
{
    switch (section) {
    case Section::Summary: return kPhotoHeaderHeight;
    case Section::Offer: return isNewFavorable ? kHeaderHeight : kHidden;
    case Section::Queue: return isContainRowNumber ? kHeaderHeight : kHidden;
    case Section::UnitTypes: return isContainHouseType ? kHeaderHeight : kHidden;
    // The site plan has its own height for the hidden state, apart from the kHidden the others
    // use.
    case Section::SitePlan: return residential() && issandmap ? kHeaderHeight : kHiddenSitePlan;
    // The header needs a grade while the row does not, so an ungraded residential project shows
    // the short row without a full header.
    case Section::Rating: return residential() && hasGrade ? kHeaderHeight : kHidden;
    case Section::Comments: return residential() ? kHeaderHeight : kHidden;
    case Section::Map: return kHeaderHeight;
    case Section::Chart: return isContatinChart ? kHeaderHeight : kHidden;
    case Section::Dynamic: return isContainDynamic ? kHeaderHeight : kHidden;
    case Section::SameArea: return isContainOtherHouse ? kHeaderHeight : kHidden;
    case Section::Consultants: return kHidden;
    }
    return kHidden;
}

double HouseDetailSectionModel::footerHeight(Section section) const
{
    // The last section leaves room above the bottom bar.
    return section == Section::Consultants ? kBottomRoom : kHidden;
}

bool HouseDetailSectionModel::hasHeaderView(Section section) const
{
    switch (section) {
    case Section::Offer: return isNewFavorable;
    case Section::Queue: return isContainRowNumber;
    case Section::UnitTypes: return isContainHouseType;
    case Section::SitePlan: return residential();
    case Section::Chart: return isContatinChart;
    case Section::Dynamic: return isContainDynamic;
    case Section::Consultants: return isContainLineUser;
    default: return true;
    }
}

// Keeps the order of kAll and judges by rows alone, so Consultants is never listed, even when it
// has a header view.
std::vector<Section> HouseDetailSectionModel::shown() const
{
    std::vector<Section> sections;
    for (Section section : kAll)
        if (rows(section) > 0)
            sections.push_back(section);
    return sections;
}
