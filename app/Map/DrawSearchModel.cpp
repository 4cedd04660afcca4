/*
 * Supplies the data for draw-to-search and filters it down to the coordinates to pin. The sample
 * points are built as records of text, and pinned reads each record back into numbers, tests it
 * against the drawn shape if there is one, and keeps the input order. Nothing is stored between
 * calls, so a new shape just means calling pinned again with the same records.
 */
#include "Map/DrawSearchModel.h"

namespace DrawSearchModel {

kit::Value samplePoints()
{
    static const char* const points[][2] = {
        {"30.655027", "104.089027"}, {"30.651107", "104.088747"}, {"30.652067", "104.087757"},
        {"30.653007", "104.085617"}, {"30.654007", "104.084717"}, {"30.655007", "104.083717"},
        {"30.656007", "104.082717"}, {"30.657007", "104.083717"}, {"30.658007", "104.086542"},
        {"30.659007", "104.084511"}, {"30.660007", "104.081556"}, {"30.669007", "104.083467"},
        {"30.668007", "104.087653"}, {"30.667007", "104.084514"}, {"30.666007", "104.082224"},
        {"30.665007", "104.085536"}, {"30.664007", "104.086532"}, {"30.663007", "104.089455"},
        {"30.662007", "104.084562"}, {"30.661007", "104.084222"}, {"30.645007", "104.083677"},
        {"30.649007", "104.086432"}, {"30.648007", "104.084462"}, {"30.675007", "104.088589"},
    };
    kit::Value list = kit::Value::array();
    for (const auto& point : points) {
        list.append(kit::Value::dictionary({{QStringLiteral("latitude"), QString::fromLatin1(point[0])},
                                            {QStringLiteral("longitude"), QString::fromLatin1(point[1])}}));
    }
    return list;
}

kit::CoordinateRegion initialRegion()
{
    return {{30.655007, 104.089717}, {0.012, 0.012}};
}

bool insideShape(const QPainterPath& shape, const kit::Coordinate& coordinate)
{
    // An invalid coordinate counts as outside, before it reaches the projection.
    if (!coordinate.isValid())
        return false;
    // Works on a copy because the fill rule has to change and the caller's path must stay as it
    // was. A QPainterPath starts with the odd-even rule, under which an area wound twice would
    // count as outside.
    QPainterPath winding = shape;
    winding.setFillRule(Qt::WindingFill);
    // The shape is in map points, so the coordinate has to be projected into the same plane before
    // the two can be compared.
    const kit::MapPoint point = kit::mapPointForCoordinate(coordinate);
    return winding.contains(QPointF(point.x, point.y));
}

std::vector<kit::Coordinate> pinned(const kit::Value& dataSource, const std::optional<QPainterPath>& shape)
{
    std::vector<kit::Coordinate> pins;
    for (qsizetype i = 0; i < dataSource.count(); ++i) {
        const kit::Value entry = dataSource.at(i);
        const double latitude = entry[QStringLiteral("latitude")].doubleValue();
        const double longitude = entry[QStringLiteral("longitude")].doubleValue();
        const kit::Coordinate at{latitude, longitude};
        if (shape && !insideShape(*shape, at))
            continue;
        if (latitude != 0 && longitude != 0)
            pins.push_back(at);
    }
    return pins;
}

}  // namespace DrawSearchModel
