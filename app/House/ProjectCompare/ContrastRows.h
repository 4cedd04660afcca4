#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// What the rows of the two-project comparison show, apart from their widgets: the tabs' titles,
// row counts and heights, and the text of each column from one side's comparison data
// ("newhouse/contrast/show" `data`). The left column shows the first chosen project, the right
// column the second.
namespace ContrastRows {

// The rows shown (`contrastType`).
enum Type {
    General = 99,
    Price = 100,
    Progress = 101,
    Surroundings = 102,
    Scores = 103,
    UnitTypes = 104,
};

inline constexpr double kChartHeight = 250;
inline constexpr double kFeatureRowHeight = 132;
inline constexpr double kPlainRowHeight = 44;
inline constexpr double kScoreRowHeight = 80;
inline constexpr double kUnitPictureRowHeight = 81;
inline constexpr double kUnitRowHeight = 30;
inline constexpr int kPriceChartRow = 3;

// The row titles of a tab, in order.
QStringList titles(int contrastType);
// Rows in one section of a tab (the unit-type tab: one section per unit-type name, five rows).
int rowsPerSection(int contrastType);
double rowHeight(int contrastType, int row);

// A value counts as missing when it is absent, JSON null, "<null>" or the empty text.
bool isMissing(const kit::Value& value);
// The value's text, or the empty text when it is missing.
QString text(const kit::Value& value);

// One column of a row of the general, price, progress or surroundings tab (not the chart row).
QString factText(int contrastType, int row, const kit::Value& side);

// The scores tab: the score of the row ("4分", or "暂无!" when there is none) and the count line
// ("共计12人评分", or the empty text when nobody rated).
QString scoreText(int row, const kit::Value& side);
QString ratingCountText(const kit::Value& side);

// The unit-type tab, rows 1 to 4, from one flattened unit-type item.
QString unitTypeText(int row, const kit::Value& item);
QString totalPriceText(const kit::Value& totalprice);

// A flattened unit-type item per `apartment` entry that has `data`: the entry without `data`,
// with the fields of its first concrete unit type.
kit::Value flattenedUnitTypes(const kit::Value& side);
// Each unit-type name of both sides once: the left side's in their order, then the right side's
// new ones.
QStringList unitTypeNames(const kit::Value& left, const kit::Value& right);
// The first `apartment` entry of a side whose `tname` is the name (absent when none).
kit::Value apartmentNamed(const kit::Value& side, const QString& tname);
// The first flattened item whose `tname` is the name (absent when none).
kit::Value itemNamed(const kit::Value& items, const QString& tname);
// "共3张": the number of concrete unit types of the side's first entry with that name.
QString pictureCountText(const kit::Value& side, const QString& tname);

// The price chart's data: {left: [prices], right: [prices], times: [the right side's times],
// names: [left name, right name]}, prices rounded to one decimal; a point without a price is
// null in its place (a gap in the line, never a price of 0).
kit::Value chartData(const kit::Value& left, const kit::Value& right);
// The script that hands the chart data to the page's `show`. The data travels as a JSON literal,
// so no name, time or price text can end the string or run as script.
QString chartScript(const kit::Value& left, const kit::Value& right);

}  // namespace ContrastRows
