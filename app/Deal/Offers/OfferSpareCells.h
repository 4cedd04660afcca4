#pragma once

#include "Deal/Offers/CustomizeTimer.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

#include <memory>

// Two offer rows no screen shows yet.

// An offer's title and its start-to-end period (hours, minutes and seconds; whole days left out)
// counting down once a second. The countdown ends with the row.
class NewfavorableCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 44;

    explicit NewfavorableCell(const QString& reuseIdentifier = QStringLiteral("NewfavorableCell"));

    void loadDatas(const kit::Value& offer);
    void startTimer();
    int sec() const { return sec_; }
    const CustomizeTimer* timer() const { return timer_.get(); }

    QPointer<kit::Label> title;
    QPointer<kit::Label> hh;
    QPointer<kit::Label> mm;
    QPointer<kit::Label> ss;

private:
    int sec_ = 0;
    std::unique_ptr<CustomizeTimer> timer_;
};

// An offer's text and three time labels given from outside.
class HouseFavourableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit HouseFavourableViewCell(const QString& reuseIdentifier = QStringLiteral("HouseFavourableViewCell"));

    void loadDatas(const kit::Value& offer);
    void setTime(const kit::Value& time) { time_ = time; }

    QPointer<kit::Label> title;
    QPointer<kit::Label> hh;
    QPointer<kit::Label> mm;
    QPointer<kit::Label> ss;

private:
    kit::Value time_ = kit::Value::dictionary();
};

// The layout both rows share: the title on the left, then hours, minutes and seconds.
void buildSpareOfferRow(kit::TableViewCell* cell, QPointer<kit::Label>& title, QPointer<kit::Label>& hh,
                        QPointer<kit::Label>& mm, QPointer<kit::Label>& ss);
