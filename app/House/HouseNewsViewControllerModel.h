#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What one market-news tab shows and sends, apart from its widgets. Tab 1 (daily) lists day
// groups {timespan, list: [articles]} under a heading each; tabs 2 to 4 list articles in one
// section. A day cut across two pages continues in the group it began in.
class HouseNewsViewControllerModel {
public:
    // The tab shown (1 daily, 2 evaluation, 3 shoppers' guide, anything else information).
    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    bool groupsByDay() const { return type_ == 1; }

    // Adds a page's rows to the rows shown: articles appended, or days merged into their groups.
    // A day without articles adds nothing.
    void merge(kit::Value& rows, const kit::Value& page) const;

    // The table over `rows`: sections, rows in a section and the article at (section, row);
    // out of range gives an absent value.
    int sections(const kit::Value& rows) const;
    int rowsIn(const kit::Value& rows, int section) const;
    kit::Value articleAt(const kit::Value& rows, int section, int row) const;
    // A day group's heading text (the empty text on the other tabs).
    QString dayHeading(const kit::Value& rows, int section) const;
    double headerHeight() const { return groupsByDay() ? 44 : 0.001; }

    // The article's picture address on the server `root` (without its final "/"), or the empty
    // text when it has none.
    static QString pictureAddress(const QString& root, const kit::Value& article);
    // The image name of an article's kind badge on the daily tab (empty for an unknown kind).
    static QString badgeName(const kit::Value& kind);
    // What a tapped row posts: the article's entries with {type: the tab number} beneath them.
    kit::Value detailsInfo(const kit::Value& article) const;

private:
    int type_ = 0;
};
