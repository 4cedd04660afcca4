#pragma once

#include "House/ProjectCompare/ContrastRows.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// What the comparison holds and decides while it loads, apart from its widgets: the chosen pair
// (left first), each side's comparison data as its reply arrives, which replies still count (a
// new pair drops the replies of the one before), when both sides are in, and the unit types each
// side shows. And whether the screen opens the chooser by itself first, and which tab it shows.
//
// The tabs: the projects (with four aspects: general, price, progress, surroundings), the unit
// types and the scores. The projects open on the general aspect; the aspect chosen stays while
// another tab shows, and shows again when the projects come back.
class HousingContrastViewControllerModel {
public:
    enum class Tab { Projects = 0, UnitTypes = 1, Scores = 2 };

    void chooseTab(Tab tab) { tab_ = tab; }
    Tab tab() const { return tab_; }
    // Chooses an aspect of the projects (ContrastRows General, Price, Progress or Surroundings; any
    // other leaves it) and shows the projects.
    void chooseAspect(int aspect);
    int aspect() const { return aspect_; }
    // The rows the table shows (ContrastRows::Type): the aspect on the projects' tab, else the
    // tab's own.
    int contrastType() const;
    // Only the projects have the aspects' bar.
    bool showsAspects() const { return tab_ == Tab::Projects; }

    // A flag other than 0: the screen opens the chooser by itself, once, before it compares.
    void setFlag(int flag) { flag_ = flag; }
    int flag() const { return flag_; }
    bool opensChooserFirst() const { return flag_ != 0 && !chooserOpened_; }
    void chooserOpened() { chooserOpened_ = true; }

    // A new pair (not an array: none): both sides empty again and the replies of the pair before
    // count no more. Gives the rows to ask for, at most two, left first.
    kit::Value begin(const kit::Value& pair);
    const kit::Value& pair() const { return pair_; }
    quint64 generation() const { return generation_; }

    // A reply to a request of `generation`: whether it still counts. One that does is counted as
    // arrived, whatever it says; one of a replaced pair is counted as dropped.
    bool take(quint64 generation);
    qint64 arrived() const { return arrived_; }
    int droppedReplies() const { return dropped_; }

    // The data of a side's reply (0 left, 1 right). Says whether both replies are now in, which is
    // when the comparison shows.
    bool fill(int side, const kit::Value& data);
    const kit::Value& side(int side) const { return side == 0 ? first_ : second_; }
    bool hasBothSides() const { return !first_.isEmpty() && !second_.isEmpty(); }

    // The unit types each side shows, flattened from its data once both are in.
    void flattenUnitTypes();
    const kit::Value& unitTypes(int side) const { return side == 0 ? unitTypesFirst_ : unitTypesSecond_; }
    // A unit type picked in a side's pictures (`side` 1 left, 2 right) takes the place of the
    // shown item of its name `tname`. Says whether the side shows any unit types.
    bool pickUnitType(int side, const kit::Value& picked, const QString& tname);
    // The first unit-type entry named as the section `section` of both sides' names, on the side
    // (1 left, 2 right); absent when there is none.
    kit::Value apartmentAt(int side, const QStringList& names, int section) const;

private:
    Tab tab_ = Tab::Projects;
    int aspect_ = ContrastRows::General;
    int flag_ = 0;
    bool chooserOpened_ = false;
    kit::Value pair_ = kit::Value::array();
    quint64 generation_ = 0;
    qint64 arrived_ = 0;
    int dropped_ = 0;
    kit::Value first_ = kit::Value::dictionary();
    kit::Value second_ = kit::Value::dictionary();
    kit::Value unitTypesFirst_ = kit::Value::array();
    kit::Value unitTypesSecond_ = kit::Value::array();
};
