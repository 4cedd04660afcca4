#pragma once

#include "kit/foundation/Clock.h"
#include "AppShell/Helpers/CountdownClock.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// An exclusive offer, or a room-number queue that has not opened, with its countdown: a caption
// with the whole days left and boxes for hours, minutes and seconds.
//
// A cell runs at most one timer: configuring it again, reusing it or destroying it stops the
// one before. The timer ticks on the process clock and reads the time left from `date`, so its
// own delays never show; at the target time the boxes read 00 00 00 and the timer stops.
class UIHouseDetailPreferentialCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_preferential_cell"
    static constexpr int kOffer = 0;
    static constexpr int kQueue = 1;

    static UIHouseDetailPreferentialCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailPreferentialCell(const QString& reuseIdentifier);
    ~UIHouseDetailPreferentialCell() override;

    // 0 an offer, 1 a queue: chooses the caption.
    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    // The seconds left as the page read them; 0 or less shows nothing and runs no timer.
    void setSeconds(qint64 seconds);
    qint64 seconds() const { return seconds_; }
    // The target time the ticks count down to.
    void setDate(kit::Date date) { date_ = date; }
    kit::Date date() const { return date_; }

    // One tick: the time left until `date`, shown; at zero the countdown ends.
    void countDown();
    bool isCounting() const { return countdown_.isRunning(); }

    // The caption and the three boxes for `seconds` left, in the cell's type.
    struct Display {
        QString caption, hours, minutes, seconds;
    };
    static Display display(qint64 seconds, int type);

    void prepareForReuse() override;

    // The detail's `newfavorable`: its kind's icon and colour, and its price, deadline or
    // countdown (a missing kind is a plain text offer).
    void configureOffer(const kit::Value& offer);
    // The detail's `rownumber` before the queue opens: the time left until it does.
    void configureQueue(const kit::Value& queue);
    // A coupon's price as its row shows it, "￥1000.00"; "--" when the offer gives none.
    static QString couponPriceText(const kit::Value& price);
    // Whether a queue counts down to its opening (this cell) rather than showing its numbers.
    static bool queueCountsDown(const kit::Value& queue);

    QPointer<kit::Label> iconLabel, titleLabel, timeLabel, hourLabel, minuteLabel, secondLabel, dotLabel;

private:
    void show(qint64 seconds);
    void stop();
    void showCountdown(bool shown);
    void styleBoxes();

    int type_ = kOffer;
    qint64 seconds_ = 0;
    kit::Date date_;
    CountdownClock countdown_;
};

void buildUIHouseDetailPreferentialCell(UIHouseDetailPreferentialCell* cell);
