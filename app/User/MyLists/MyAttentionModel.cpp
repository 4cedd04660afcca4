/*
 * Collects the followed projects from replies and drops those unfollowed, so that the header text
 * always counts the current items.
 */
#include "User/MyLists/MyAttentionModel.h"

#include "AppShell/Helpers/CellText.h"

void MyAttentionModel::takeReply(const kit::Value& reply)
{
    const kit::Value data = reply["data"];
    maxcount_ = data["maxcount"].integerValue();
    // Entries that are not dictionaries are skipped, and so never count as rows.
    for (const kit::Value& item : data["list"].elements()) {
        if (item.isDictionary())
            items_.append(item);
    }
}

bool MyAttentionModel::remove(const QString& hid)
{
    for (qsizetype i = 0; i < items_.count(); ++i) {
        // Ids are compared as text, the form in which callers pass them. Returning right after the
        // removal means the loop never goes on over shifted indices.
        if (CellText::changeString(items_.at(i)["hid"]) == hid) {
            items_.removeAt(i);
            return true;
        }
    }
    return false;
}

QString MyAttentionModel::headerText() const
{
    return QStringLiteral(" 您最多可以关注%1个楼盘，当前已关注%2个楼盘").arg(maxcount_).arg(count());
}
