#pragma once

#include "kit/foundation/Value.h"

#include <QtGlobal>

// Where QVReplyCheck::takePage hands a page: a paged list's binding to its table (PagedListTable).
class QVPageSink {
public:
    // Whether the load of `ticket` is the one under way (a replaced load's reply is dropped).
    virtual bool awaits(quint64 ticket) const = 0;
    virtual void pageArrived(quint64 ticket, const kit::Value& pageRows) = 0;
    virtual void pageFailed(quint64 ticket) = 0;

protected:
    ~QVPageSink() = default;
};
