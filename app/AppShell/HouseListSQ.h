#pragma once

#include "kit/db/Sqlite.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <memory>

// The compare list (flag 1) and the browsing history (flag 3): copies of project list rows in
// the table HouseList of Documents/HouseList.db. A project has at most one row in each list, and
// the two lists are independent: recording a view leaves a compared project in the compare
// list. Each operation opens the file and closes it before returning.
class HouseListSQ {
public:
    static constexpr int ContrastList = 1;
    static constexpr int HistoryList = 3;

    QString path() const;

    // Writes the project summary into the list of the flag: updates its row there (fields,
    // flag and time of this save) or inserts one. Failures are only logged.
    void saveHouseList(const kit::Value& house, int Contrast);
    // The compare list, latest save first; nothing when the file cannot be opened.
    kit::Value readHouseContrastList();
    // Removes the project's history row; a compare-list row of it stays.
    void deleteHistory(const QString& hid);
    // The history, most recently inserted row first (an update keeps a row's place); nothing
    // when the file cannot be opened.
    kit::Value readHouseHistoryList();

    // The prefix followed by the value's text, or by the fallback when the value is unusable
    // (nothing, null, "<null>" or empty).
    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    // The value's text followed by the suffix, or the fallback alone when the value is unusable.
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

private:
    std::unique_ptr<kit::Sqlite> openDatabase() const;
};
