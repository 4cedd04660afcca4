/*
 * Shows a project's scores and its number of raters. loadFromNib creates the cell and has
 * buildHouseScoreCell set the outlets; loadDatas then sends the overall score and the four aspects
 * through setupContentOfLabel and writes the rater line itself.
 */
#include "House/ProjectComments/HouseScoreCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Format.h"

const QString HouseScoreCell::kReuseIdentifier = QStringLiteral("houseScoreCellIdentifier");
const QString HouseScoreCell::kNoScore = QStringLiteral("--");
const QString HouseScoreCell::kNobodyRated = QStringLiteral("暂无网友参与打分");

HouseScoreCell* HouseScoreCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new HouseScoreCell(reuseIdentifier);
    buildHouseScoreCell(cell);
    return cell;
}

HouseScoreCell::HouseScoreCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void HouseScoreCell::setupContentOfLabel(kit::Label* label, const kit::Value& value)
{
    // Lets loadDatas pass its outlets without testing them first.
    if (!label)
        return;
    // The whole part decides but the full value is shown: 4.5 appears as "4.5", while 0.8 counts
    // as 0 and appears as "--". Both branches set the colour, since a reused label may still have
    // the other one.
    if (value.intValue() != 0) {
        label->setTextColor(AppStyle::Colour::score);
        label->setText(kit::stringWithFormat(QStringLiteral("%@"), {value}));
    } else {
        label->setTextColor(AppStyle::Colour::ink);
        label->setText(kNoScore);
    }
}

void HouseScoreCell::loadDatas(const kit::Value& data)
{
    const kit::Value grade = data.isDictionary() ? data : kit::Value::dictionary();
    setupContentOfLabel(total, grade["total"]);
    setupContentOfLabel(housetype, grade["housetype"]);
    setupContentOfLabel(mating, grade["mating"]);
    setupContentOfLabel(traffic, grade["traffic"]);
    setupContentOfLabel(environment, grade["environment"]);
    if (number) {
        const kit::Value raters = grade["number"];
        // 12 raters give "12网友参与评论"; 0 gives the text for nobody.
        number->setText(raters.intValue() != 0 ? kit::stringWithFormat(QStringLiteral("%@网友参与评论"), {raters})
                                               : kNobodyRated);
    }
}
