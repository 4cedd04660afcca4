#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The room subscription's entry apart from its widgets: the projects of the list reply, what each
// card shows, what a card's tap opens and when a search goes out.
//
// - A reply that is not accepted with a list leaves the cards as they were (the screen says
//   nothing: the list is a suggestion).
// - A card's name is cut to 7 characters and "..." past 8; its price is the whole yuan of the
//   project's average, "%@元/平起", or "待定" for none.
// - A search of nothing but blanks goes nowhere.
class ChooseHouseSubscriptionViewControllerModel {
public:
    // What a card is given (BuildingMouldView::viewWithImage cuts the name and words the price).
    struct Card {
        QString name;
        QString address;
        QString price;  // wholePrice
        QString imageUrl;
    };

    // The `data` of an accepted list reply.
    void setProjects(const kit::Value& projects) { projects_ = projects.isArray() ? projects : kit::Value::array(); }
    const kit::Value& projects() const { return projects_; }
    int count() const { return static_cast<int>(projects_.count()); }

    // The card of the project at `index`, its picture under the server's root `serverRoot`.
    Card card(int index, const QString& serverRoot) const;
    // The project a card's tap hands to the building choice: the card's project as a
    // subscription's (`htype` "1"); nothing for an index outside the list.
    kit::Value projectOpened(int index) const;
    // Whether a typed keyword is searched for.
    static bool searches(const QString& keyword);

    static QString shownName(const QString& name);
    static QString shownPrice(const QString& price);
    // A project's average price as the card takes it: the whole yuan of `averageprice` ("4300"
    // for 4300.5), or "0" when the reply has none.
    static QString wholePrice(const kit::Value& averageprice);

private:
    kit::Value projects_ = kit::Value::array();
};
