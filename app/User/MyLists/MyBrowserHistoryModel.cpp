/*
 * Keeps the whole list it is given but counts and opens only the first kShownRows entries.
 */
#include "User/MyLists/MyBrowserHistoryModel.h"

#include "AppShell/Helpers/CellText.h"

#include <algorithm>

void MyBrowserHistoryModel::setRows(const kit::Value& rows)
{
    rows_ = rows.isArray() ? rows : kit::Value::array();
}

int MyBrowserHistoryModel::count() const
{
    // With 35 stored rows this gives 20, with 7 it gives 7.
    return static_cast<int>(std::min<qsizetype>(rows_.count(), kShownRows));
}

MyBrowserHistoryModel::Destination MyBrowserHistoryModel::destination(int row) const
{
    // Tests the capped count, so row 20 gives an empty destination even when more rows are stored.
    if (row < 0 || row >= count())
        return {};
    const kit::Value summary = rows_.at(row);
    return {CellText::changeString(summary["hid"]), summary["htype"].intValue(), summary};
}
