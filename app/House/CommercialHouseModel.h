#pragma once

#include "House/ScreeningQuery.h"

#include <QString>

#include <optional>

// What the commercial list decides without its widgets: what each tab lists and the parameters of
// the screening request it sends for a page.
namespace CommercialHouseModel {

enum class Tab { Offices, Shops };

// A tab's kind of project: the request's `htypes` and the kind the filter panel's feature tags and
// the search take.
struct Kind {
    QString htypes;
    int featureType = 0;
};
Kind kindOf(Tab tab);

// The screening request's parameters other than the page: a filter not chosen is sent as null; the
// list marks itself the commercial one ("1") and asks for all projects ("0").
ScreeningQuery query(const std::optional<QString>& areakey, const std::optional<QString>& pricekey,
                     const std::optional<QString>& featurekey, const QString& htypes);

// The marker the list's filter panel and requests carry.
QString listMarker();

}  // namespace CommercialHouseModel
