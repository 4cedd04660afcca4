#pragma once

#include <QString>

#include <optional>

// What the results of a keyword search say and where a tapped row leads, apart from the widgets.
class SearchResultsVCModel {
public:
    // Where a tapped row leads, by the opener's source flag.
    enum class Opens {
        CompareList,  // 1: the project joins the compare list, and the list shows again
        RoomChoice,  // 2: the room choice of the project
        ProjectPage,  // anything else
    };
    static Opens opens(int sourceFlag);

    void setConditions(const QString& conditions) { conditions_ = conditions; }

    // The match count of the first page's reply gives the heading.
    void setCount(qint64 count) { heading_ = count != 0 ? matchText(count) : noMatchText(); }
    // The heading over the rows, once a reply said how many match.
    std::optional<QString> heading() const { return heading_; }
    // "  无"<keyword>"搜索结果，请重新搜索": the heading of an empty list.
    QString noMatchText() const;
    QString matchText(qint64 count) const;

    // Whether the load-more footer hides, with `shown` rows of `total` matches: when all are shown.
    // A reply that gives no count leaves the footer as it is.
    static std::optional<bool> footerHidden(qint64 shown, qint64 total);

private:
    QString conditions_;
    std::optional<QString> heading_;
};
