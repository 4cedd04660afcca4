#pragma once

#include "kit/db/WriteQueue.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>

// The compare list (flag 1) and the browsing history (flag 3): copies of project list rows in
// the table HouseList of Documents/HouseList.db. A project has at most one row in each list, and
// the two lists are independent: recording a view leaves a compared project in the compare
// list.
//
// The main thread never opens the file: every operation runs on the file's queue (queue()), in
// the order asked for, each on a connection of its own that it closes before the next, so a read
// sees every change asked for before it. Completions run on the main thread. The summary a write
// stores is turned into the row's values when the operation is asked for (the time of the save
// too), so the caller may change its dictionary afterwards.
class HouseListSQ {
public:
    static constexpr int ContrastList = 1;
    static constexpr int HistoryList = 3;

    // A list as read: rows newest first; nothing when the file cannot be opened.
    using Rows = std::function<void(const kit::Value& rows)>;
    using Done = std::function<void(bool ok)>;

    QString path() const;
    // The queue of Documents/HouseList.db.
    static kit::WriteQueue& queue();

    // Writes the project summary into the list of the flag: updates its row there (fields,
    // flag and time of this save) or inserts one. Failures are only logged; `done` hears whether
    // the row was written.
    void saveHouseList(const kit::Value& house, int Contrast, Done done = {});
    // The compare list, latest save first.
    void readHouseContrastList(Rows done);
    // Removes the project's history row; a compare-list row of it stays.
    void deleteHistory(const QString& hid, Done done = {});
    // The history, most recently inserted row first (an update keeps a row's place).
    void readHouseHistoryList(Rows done);

    // What recording a view does with an earlier history entry of the project.
    enum class EarlierEntry {
        MovesToFront,  // it goes, and the view becomes the newest entry
        Stays,  // it stays where it is, and nothing is recorded
    };
    // Records the project as a history entry and cuts the history to its newest `keep` entries,
    // however long it had grown, in one transaction: the cut is one statement, whatever the
    // number of rows. The compare list is not touched.
    void recordInHistory(const kit::Value& house, EarlierEntry earlier, int keep, Done done = {});

    // What adding to the compare list found.
    struct ContrastAddition {
        bool listedBefore = false;  // the project was in the list already: nothing changed
        bool added = false;
        qsizetype count = 0;  // the list's length afterwards
    };
    // Adds the project `hid` to the compare list unless the list holds it already, as one job, so
    // that two quick adds never both find it missing. `house` (the summary to store) may be
    // nothing, when there is nothing to store yet: then only the check runs.
    void addToContrastList(const QString& hid, const kit::Value& house,
                           std::function<void(const ContrastAddition& outcome)> done);

    // The prefix followed by the value's text, or by the fallback when the value is unusable
    // (nothing, null, "<null>" or empty).
    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    // The value's text followed by the suffix, or the fallback alone when the value is unusable.
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);
};
