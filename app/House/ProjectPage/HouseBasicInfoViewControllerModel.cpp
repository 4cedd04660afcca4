/*
 * Keeps the basic facts as a list of strings whose index is the row. The captions, the reply keys
 * and the row-numbered layout rules all follow that order, so a new or moved fact has to be
 * changed in each of them.
 */
#include "House/ProjectPage/HouseBasicInfoViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

const QStringList& HouseBasicInfoViewControllerModel::captions()
{
    static const QStringList list{
        QStringLiteral("开盘时间:"),   QStringLiteral("入住时间:"),   QStringLiteral("物业类型:"),
        QStringLiteral("建筑类别:"),   QStringLiteral("装修状况:"),   QStringLiteral("住  户  数:"),
        QStringLiteral("容  积  率:"), QStringLiteral("绿  化  率:"), QStringLiteral("停  车  位:"),
        QStringLiteral("产权年限:"),   QStringLiteral("开  发  商:"), QStringLiteral("物  业  费:"),
        QStringLiteral("物业公司:"),   QStringLiteral("预售许可证:")};
    return list;
}

const QStringList& HouseBasicInfoViewControllerModel::keys()
{
    static const QStringList list{
        QStringLiteral("opentime"),        QStringLiteral("intime"),          QStringLiteral("htype"),
        QStringLiteral("btype"),           QStringLiteral("decorationstate"), QStringLiteral("hnum"),
        QStringLiteral("volumerate"),      QStringLiteral("greenrate"),       QStringLiteral("parkingnum"),
        QStringLiteral("propertyage"),     QStringLiteral("developers"),      QStringLiteral("propertycosts"),
        QStringLiteral("propertycompany"), QStringLiteral("prelicense")};
    return list;
}

QString HouseBasicInfoViewControllerModel::screenTitle() const
{
    return kit::stringWithFormat(QStringLiteral("%@基本信息"), {title1_});
}

void HouseBasicInfoViewControllerModel::factsArrived(const kit::Value& data)
{
    values_.clear();
    // One string goes in per key, missing ones included, so any call leaves 14 values and
    // complete() turns true.
    for (const QString& key : keys())
        values_ << CellText::changeString(data[key]);
}

QString HouseBasicInfoViewControllerModel::valueAt(int row) const
{
    // The bounds check lets rows be asked for while the list is still empty.
    return row >= 0 && row < values_.size() ? values_[row] : QString();
}

QString HouseBasicInfoViewControllerModel::licencePictureAddress() const
{
    const QString path = valueAt(kLicenceRow);
    if (path.isEmpty())
        return QString();
    QString root = ApiServerRoot();
    // Assumes the root ends in a slash: it is cut off and exactly one is put back, whether or not
    // the path starts with its own.
    root.chop(1);
    return root + (path.startsWith(u'/') ? path : u'/' + path);
}

double HouseBasicInfoViewControllerModel::rowHeight(int row)
{
    switch (row) {
    case 1:
    case 2:
    case 9:
    // The extra 10 points hold the gap above rows 2 and 10, and the closing line under rows 1 and
    // 9.
    case 10: return 30;
    case kLicenceRow: return 150;
    default: return 20;
    }
}

double HouseBasicInfoViewControllerModel::textTop(int row)
{
    return row == 2 || row == 10 ? 10 : 0;
}
