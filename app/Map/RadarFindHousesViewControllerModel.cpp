/*
 * Keeps the form's choices, which grid is open, and how far locating has got. The two sections
 * toggle independently through tapRow(), and chooseGrid() stores a choice and closes its grid. The
 * fix and its address are tracked separately, since they arrive in separate calls, and
 * commitProblem() weighs both. A grid choice or an address result sets refresh_; a fix alone does
 * not.
 */
#include "Map/RadarFindHousesViewControllerModel.h"

const QString RadarFindHousesViewControllerModel::kAnyText = QStringLiteral("不限");
const QString RadarFindHousesViewControllerModel::kLocatingText = QStringLiteral("定位中...");
const QString RadarFindHousesViewControllerModel::kLocateFailedText = QStringLiteral("定位失败，请再试");
const QString RadarFindHousesViewControllerModel::kWaitForFixText = QStringLiteral("正在定位，请稍候再提交");
const QString RadarFindHousesViewControllerModel::kNoAddressText = QStringLiteral("定位失败，请刷新位置后再提交");

const QStringList& RadarFindHousesViewControllerModel::priceArr()
{
    // The order is a contract: chooseGrid() takes a position in this list as its index.
    static const QStringList bands = {QStringLiteral("5000以下"),  QStringLiteral("5000~6000"),
                                      QStringLiteral("6000~7000"), QStringLiteral("7000~8000"),
                                      QStringLiteral("8000~9000"), QStringLiteral("9000~10000"),
                                      QStringLiteral("10000以上")};
    return bands;
}

RadarFindHousesViewControllerModel::RadarFindHousesViewControllerModel()
    : handZoneStr(kAnyText), priceStr(kAnyText), houseTypeStr(QStringLiteral("一居")), currAddress(kLocatingText)
{
}

bool RadarFindHousesViewControllerModel::tapRow(int section, int row)
{
    // The tick moves before the early return below, so tapping row 0 of a closed section still
    // selects the located place although the answer is false.
    if (section == 0 && row == 0)
        handZone = false;
    else if (section == 0 && row == 1)
        handZone = true;
    int& count = section == 0 ? topRow_ : bottomRow_;
    // From closed, tapRow(0, 1) opens the grid (2 to 3); tapRow(0, 0) then closes it (3 to 2); a
    // second tapRow(0, 0) finds 2 and answers false.
    if (row == 0 && count == 2)
        return false;
    count = count == 2 ? 3 : 2;
    return true;
}

void RadarFindHousesViewControllerModel::chooseGrid(int section, int index, const kit::Value& zones)
{
    if (section == 1) {
        if (index < 0 || index >= priceArr().size())
            return;
        priceStr = priceArr()[index];
        bottomRow_ = 2;
    } else {
        // The index means a position in the caller's `zones`, so this must be the list the grid
        // was drawn from. An index out of range changes nothing and leaves the grid open.
        if (index < 0 || index >= zones.count())
            return;
        handZoneStr = zones.at(index)[QStringLiteral("aname")].toString();
        handZone = true;
        topRow_ = 2;
    }
    refresh_ = true;
}

void RadarFindHousesViewControllerModel::located(double latitude, double longitude)
{
    fix_ = std::make_pair(latitude, longitude);
}

void RadarFindHousesViewControllerModel::addressFound(const QString& address)
{
    currAddress = address;
    // A blank address counts as unknown, so commitProblem() then refuses with kNoAddressText.
    addressKnown_ = !address.trimmed().isEmpty();
    refresh_ = true;
}

void RadarFindHousesViewControllerModel::addressFailed()
{
    currAddress = kLocateFailedText;
    addressKnown_ = false;
    refresh_ = true;
}

void RadarFindHousesViewControllerModel::relocating()
{
    // The place being sought again: the last fix stands until a new one comes.
    currAddress = kLocatingText;
    // With the locating text set and the address unknown, commitProblem() asks to wait even though
    // fix_ still holds the old place.
    addressKnown_ = false;
}

QString RadarFindHousesViewControllerModel::commitProblem() const
{
    // A missing fix outranks a failed address: without a fix the answer is to wait, whatever
    // currAddress says.
    if (!fix_ || (!addressKnown_ && currAddress == kLocatingText))
        return kWaitForFixText;
    if (!addressKnown_)
        return kNoAddressText;
    return QString();
}

QString RadarFindHousesViewControllerModel::mappoint() const
{
    // Without a fix this yields "0.000000,0.000000", so commitProblem() has to be consulted before
    // the point is used.
    const double latitude = fix_ ? fix_->first : 0.0;
    const double longitude = fix_ ? fix_->second : 0.0;
    // The stored pair has latitude first and is swapped here: latitude 39.9042 and longitude
    // 116.4074 give "116.407400,39.904200".
    return QString::asprintf("%f,%f", longitude, latitude);
}
