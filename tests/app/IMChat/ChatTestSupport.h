#pragma once

// What the chat tests share.
#include "IMChat/IMmessageDao.h"

#include <QStringList>

#include <vector>

// The texts of a history's messages, in their order.
inline QStringList contents(const std::vector<IMmessage>& list)
{
    QStringList out;
    for (const IMmessage& m : list)
        out << m.content;
    return out;
}
