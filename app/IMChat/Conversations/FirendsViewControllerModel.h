#pragma once

#include "IMChat/IMmessage.h"
#include "kit/foundation/Clock.h"

#include <QString>

#include <vector>

// What the conversation list shows, without widgets: one row per person who wrote to the user
// (their newest message), under "最近" those who wrote since the start of today, under "历史"
// everyone; a search finds senders by name in either segment until it is ended.
class FirendsViewControllerModel {
public:
    enum class ListType { Recent = 1, History = 2 };
    static const QString kHeadPlaceholder;  // "userhead"
    // A row's one line of text shows at most this much of the newest message.
    static constexpr qsizetype kPreviewCharacters = 100;

    ListType listType() const { return listType_; }
    void setListType(ListType type) { listType_ = type; }
    // The search bar: searching while its cancel button shows.
    bool isSearching() const { return searching_; }
    void setSearching(bool searching) { searching_ = searching; }
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text) { searchText_ = text; }

    // The rows for `me` as the store gives them: the search while searching, else the segment.
    std::vector<IMmessage> query(const QString& me, kit::Date now) const;

    const std::vector<IMmessage>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }
    const IMmessage& at(int row) const { return rows_.at(static_cast<size_t>(row)); }
    void setRows(std::vector<IMmessage> rows) { rows_ = std::move(rows); }
    bool hasRow(int row) const { return row >= 0 && row < count(); }
    void removeRow(int row);

    // The start of `now`'s day as the history writes times: "yyyy-MM-dd 00:00:00".
    static QString startOfDay(kit::Date now);
    // The head picture's address, or an empty text for the placeholder (under three characters).
    static QString headPictureAddress(const QString& headimg);
    // The row's text: the message as stored, cut past kPreviewCharacters.
    static QString preview(const QString& content);

private:
    ListType listType_ = ListType::Recent;
    bool searching_ = false;
    QString searchText_;
    std::vector<IMmessage> rows_;
};
