#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The browsing history as the history screen lists it: the stored rows, newest first, at most the
// newest kShownRows of them, and what a row opens.
class MyBrowserHistoryModel {
public:
    static constexpr int kShownRows = 20;

    // Takes the rows as read (anything but a list counts as none).
    void setRows(const kit::Value& rows);
    const kit::Value& rows() const { return rows_; }
    int count() const;

    // The project page a row opens: its id and kind (the row's own, though every row is drawn as
    // a residential one).
    struct Destination {
        QString hid;
        int htype = 0;
        kit::Value summary;
    };
    Destination destination(int row) const;

private:
    kit::Value rows_ = kit::Value::array();
};
