/*
 * Keeps the state of one comparison and decides which replies still belong to it. A new pair
 * raises the generation; a request has to carry that number so that its reply can be checked with
 * take() before fill() stores the data, because take() does the counting that fill() reports on.
 * The unit types are derived from the two filled sides and then edited in place by picks.
 */
#include "House/ProjectCompare/HousingContrastViewControllerModel.h"

#include "House/ProjectCompare/ContrastRows.h"

#include <algorithm>

using kit::Value;

Value HousingContrastViewControllerModel::begin(const Value& pair)
{
    pair_ = pair.isArray() ? pair.copy() : Value::array();
    ++generation_;
    arrived_ = 0;
    first_ = Value::dictionary();
    second_ = Value::dictionary();
    Value requests = Value::array();
    const qsizetype count = std::min<qsizetype>(pair_.count(), 2);
    for (qsizetype i = 0; i < count; ++i)
        requests.append(pair_.at(i));
    return requests;
}

bool HousingContrastViewControllerModel::take(quint64 generation)
{
    // With one pair begun as generation 1 and the next as 2, a late reply carrying 1 ends here and
    // leaves arrived_ alone.
    if (generation != generation_) {
        ++dropped_;
        return false;
    }
    ++arrived_;
    return true;
}

bool HousingContrastViewControllerModel::fill(int side, const Value& data)
{
    Value& target = side == 0 ? first_ : second_;
    // Merges key by key: a repeated key takes the newer value, and data without entries changes
    // nothing.
    for (const auto& [key, value] : data.entries())
        target.set(key, value);
    return arrived_ == 2;
}

void HousingContrastViewControllerModel::flattenUnitTypes()
{
    unitTypesFirst_ = ContrastRows::flattenedUnitTypes(first_);
    unitTypesSecond_ = ContrastRows::flattenedUnitTypes(second_);
}

bool HousingContrastViewControllerModel::pickUnitType(int side, const Value& picked, const QString& tname)
{
    Value& items = side == 1 ? unitTypesFirst_ : unitTypesSecond_;
    if (items.isEmpty())
        return false;
    for (qsizetype i = 0; i < items.count(); ++i) {
        if (ContrastRows::text(items.at(i)["tname"]) != tname)
            continue;
        // The name is written into a copy, so the caller's pick stays as it was. The loop goes on,
        // so further items of the same name are replaced too.
        Value item = picked.isDictionary() ? picked.copy() : Value::dictionary();
        item.set(QStringLiteral("tname"), items.at(i)["tname"]);
        items.replace(i, item);
    }
    return true;
}

Value HousingContrastViewControllerModel::apartmentAt(int side, const QStringList& names, int section) const
{
    if (section < 0 || section >= names.size())
        return Value();
    return ContrastRows::apartmentNamed(side == 1 ? first_ : second_, names.at(section));
}

void HousingContrastViewControllerModel::chooseAspect(int aspect)
{
    if (aspect != ContrastRows::General && aspect != ContrastRows::Price && aspect != ContrastRows::Progress &&
        aspect != ContrastRows::Surroundings)
        return;
    aspect_ = aspect;
    tab_ = Tab::Projects;
}

int HousingContrastViewControllerModel::contrastType() const
{
    switch (tab_) {
    case Tab::UnitTypes: return ContrastRows::UnitTypes;
    case Tab::Scores: return ContrastRows::Scores;
    case Tab::Projects: break;
    }
    return aspect_;
}
