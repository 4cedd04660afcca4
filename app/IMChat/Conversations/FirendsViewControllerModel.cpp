/*
 * Chooses which history query supplies the conversation rows and prepares their texts. query()
 * changes nothing in the model, so the controller can run it on a copy and hand the result to
 * setRows later.
 */
#include "IMChat/Conversations/FirendsViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "IMChat/IMmessageDao.h"
#include "kit/foundation/Dates.h"

const QString FirendsViewControllerModel::kHeadPlaceholder = QStringLiteral("userhead");

std::vector<IMmessage> FirendsViewControllerModel::query(const QString& me, kit::Date now) const
{
    const IMmessageDao dao;
    // A search takes precedence over the segment, so it covers senders from before today even
    // under the recent list.
    if (searching_)
        return dao.selectMsgsLikedWithDboName(me, searchText_, me);
    if (listType_ == ListType::History)
        return dao.selectHistoryGroupMsgsWithDboName(me, me);
    return dao.selectNewGroupMsgsWithDboName(me, me, startOfDay(now));
}

void FirendsViewControllerModel::removeRow(int row)
{
    if (hasRow(row))
        rows_.erase(rows_.begin() + row);
}

QString FirendsViewControllerModel::startOfDay(kit::Date now)
{
    // At 14:30 this gives the same day's date followed by 00:00:00, the lower bound for the recent
    // list.
    return kit::dates::format(now, QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString FirendsViewControllerModel::headPictureAddress(const QString& headimg)
{
    return headimg.size() < 3 ? QString() : headimg;
}

QString FirendsViewControllerModel::preview(const QString& content)
{
    return CellText::cut(content, kPreviewCharacters);
}
