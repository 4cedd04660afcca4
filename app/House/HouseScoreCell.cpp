/*
 * Creates the table cell for a project's rating summary, in the default cell style and under the
 * reuse identifier the caller gives.
 */
#include "HouseScoreCell.h"

const QString HouseScoreCell::kReuseIdentifier = QStringLiteral("houseScoreCellIdentifier");

HouseScoreCell* HouseScoreCell::loadFromNib(const QString& reuseIdentifier)
{
    return new HouseScoreCell(reuseIdentifier);
}

HouseScoreCell::HouseScoreCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void HouseScoreCell::loadDatas(const kit::Value& data)
{
    Q_UNUSED(data);
}
