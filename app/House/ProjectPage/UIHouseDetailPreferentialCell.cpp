/*
 * Drives the countdown of an offer or queue row. `setSeconds` shows the starting time and starts
 * the clock, and each tick then goes through `countDown`, which works out the remainder from
 * `date_`. Both paths end in `show`, which has the static `display` make the texts and writes them
 * to the labels. The type and the date have to be in place before `setSeconds`, because the
 * caption is drawn at once and the ticks read the date.
 */
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"

#include "AppShell/Helpers/ClockParts.h"

#include <cmath>

const QString UIHouseDetailPreferentialCell::kReuseIdentifier = QStringLiteral("house_detail_preferential_cell");

UIHouseDetailPreferentialCell* UIHouseDetailPreferentialCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new UIHouseDetailPreferentialCell(reuseIdentifier);
    buildUIHouseDetailPreferentialCell(cell);
    return cell;
}

UIHouseDetailPreferentialCell::UIHouseDetailPreferentialCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

UIHouseDetailPreferentialCell::~UIHouseDetailPreferentialCell()
{
    stop();
}

// With 90061 seconds left the caption ends in "1天" and the boxes read 01, 01 and 01; below one day
// the caption carries no day part.
UIHouseDetailPreferentialCell::Display UIHouseDetailPreferentialCell::display(qint64 seconds, int type)
{
    // What has run out shows as nothing left, never as negative boxes.
    const ClockParts::Parts parts = ClockParts::split(std::max<qint64>(seconds, 0));
    QString caption = type == kQueue ? QStringLiteral("排号倒计时") : QStringLiteral("秒杀倒计时");
    if (parts.days > 0)
        caption += QStringLiteral("    %1天").arg(parts.days);
    return {caption, ClockParts::twoDigits(parts.hours), ClockParts::twoDigits(parts.minutes),
            ClockParts::twoDigits(parts.seconds)};
}

void UIHouseDetailPreferentialCell::show(qint64 seconds)
{
    const Display shown = display(seconds, type_);
    if (timeLabel)
        timeLabel->setText(shown.caption);
    if (hourLabel)
        hourLabel->setText(shown.hours);
    if (minuteLabel)
        minuteLabel->setText(shown.minutes);
    if (secondLabel)
        secondLabel->setText(shown.seconds);
}

void UIHouseDetailPreferentialCell::setSeconds(qint64 seconds)
{
    // Stopping comes before the check for zero, so a row given 0 also ends the countdown it was
    // running.
    stop();
    seconds_ = seconds;
    if (seconds <= 0)
        return;
    show(seconds);
    // The cell's clock stops when it goes.
    countdown_.start([this] { countDown(); });
}

void UIHouseDetailPreferentialCell::countDown()
{
    if (seconds_ <= 0) {
        stop();
        return;
    }
    const double left = date_.secondsSince(kit::Date::fromSeconds(kit::Clock::now()));
    // The small addition keeps a rounding error from losing a second: 4.9999999 counts as 5, while
    // 4.5 still becomes 4.
    const qint64 whole = static_cast<qint64>(std::floor(left + 1e-6));
    show(whole);
    if (whole <= 0)
        stop();
}

void UIHouseDetailPreferentialCell::stop()
{
    countdown_.stop();
}

void UIHouseDetailPreferentialCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    stop();
}
