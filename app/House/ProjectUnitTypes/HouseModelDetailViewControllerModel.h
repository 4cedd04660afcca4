#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The unit-type page apart from its widgets: what the unit-type reply means, which sections show
// and in what order, the favourite mark, the texts it shares and the numbers it calls.
//
// - An accepted reply replaces everything the page showed; a failed one leaves it as it was.
// - The analysis shows when the reply has a description; the strip of other unit types when the
//   first group has any; the projects of the same district when there are any. The figures and
//   the row to choose a room always show once a unit type has arrived, nothing before.
// - The favourite mark follows each arrived unit type, then each accepted change.
class HouseModelDetailViewControllerModel {
public:
    enum class Section { Figures, Analysis, ChooseNow, OtherTypes, SameArea };
    // The favourite request's type for a unit type.
    static constexpr int kFavouriteType = 2;
    static constexpr int kShareSummaryLimit = 235;

    // Before the first load: nothing shows.
    void clear();
    // The `data` of an accepted unit-type reply.
    void detailArrived(const kit::Value& data);
    // The accepted favourite change: the unit type is now kept (or no longer).
    void favouriteChanged(bool kept) { iscollect_ = kept; }

    const kit::Value& detail() const { return detail_; }
    bool loaded() const { return !detail_.isEmpty(); }
    bool iscollect() const { return iscollect_; }
    // The favourite button's words.
    QString favouriteTitle() const;
    const std::optional<QString>& description() const { return description_; }
    // The first group of the project's other unit types, and the projects of the same district.
    kit::Value otherTypes() const;
    const kit::Value& sameArea() const { return equalhouse_; }

    int sectionCount() const;
    Section sectionKind(int section) const;
    // Whether a section has a titled header, and its title.
    static bool titled(Section section) { return section == Section::OtherTypes || section == Section::SameArea; }
    static QString sectionTitle(Section section);

    // The sales phone: "转" made ",", blanks removed; a JSON null reads "<null>".
    QString phoneText() const;
    // Whether the sales line can be called: the reply has a phone and it says something.
    bool hasPhone() const;
    // The header picture's address (server root and `timg`), empty without one.
    QString headerImageAddress() const;
    // The online consultants the consult button lists (empty when none is online).
    kit::Value consultants() const;
    QString shareLink() const;
    QString shareText() const { return shareTextFor(detail_); }
    // The share's text: the summary (at most 235 characters), a blank and the link (only the
    // summary when the reply has no link); a unit type without its total shows "--" for it.
    static QString shareTextFor(const kit::Value& dic);

private:
    kit::Value detail_ = kit::Value::dictionary();
    kit::Value ot_housetype_ = kit::Value::array();
    kit::Value equalhouse_ = kit::Value::array();
    std::optional<QString> description_;
    bool iscollect_ = false;
};
