/*
 * Fills two kinds of offer row that have the same layout but get their time differently. One works
 * out the length of the offer's period from the reply and counts it down with its own timer; the
 * other copies in hours, minutes and seconds it was handed earlier.
 */
#include "Deal/Offers/OfferSpareCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/ClockParts.h"
#include "kit/foundation/Dates.h"

#include <QTimeZone>

namespace {

std::optional<kit::Date> compactTime(const kit::Value& text)
{
    QString t = CellText::changeString(text);
    t.remove(u'-').remove(u'T').remove(u':').remove(u' ');
    // With the separators gone, 14 digits reach down to the second, and the cut drops fractions:
    // "2016-05-01T10:20:30.123" is parsed as "20160501102030".
    return kit::dates::parse(t.left(14), QStringLiteral("yyyyMMddHHmmss"));
}

}  // namespace

NewfavorableCell::NewfavorableCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSpareOfferRow(this, title, hh, mm, ss);
}

void NewfavorableCell::loadDatas(const kit::Value& offer)
{
    title->setText(CellText::changeString(offer[QStringLiteral("title")]));
    // Done before the early returns, so a row filled again does not go on counting for its
    // previous offer.
    timer_.reset();
    if (CellText::isEmpty(offer[QStringLiteral("starttime")]))
        return;
    const auto start = compactTime(offer[QStringLiteral("starttime")]);
    const auto end = compactTime(offer[QStringLiteral("endtime")]);
    if (!start || !end)
        return;
    // The period without its whole days, as hours, minutes and seconds.
    const ClockParts::Parts within =
        ClockParts::split(static_cast<qint64>(end->secondsSince1970 - start->secondsSince1970));
    // A period of 1 day 02:03:04 leaves 2 * 3600 + 3 * 60 + 4 = 7384 seconds. startTimer() reads
    // this field, so it has to be set first.
    sec_ = static_cast<int>(within.hours * 3600 + within.minutes * 60 + within.seconds);
    hh->setText(QString::number(within.hours));
    mm->setText(QString::number(within.minutes));
    ss->setText(QString::number(within.seconds));
    startTimer();
}

void NewfavorableCell::startTimer()
{
    // The row owns the timer whose block captures `this`; replacing it here drops the earlier one.
    timer_ = std::make_unique<CustomizeTimer>();
    timer_->setFireBlock([this](const QString& hours, const QString& minutes, const QString& seconds) {
        hh->setText(hours);
        mm->setText(minutes);
        ss->setText(seconds);
    });
    timer_->scheduledTimerWithTimeInterval(1, sec_, true);
}

HouseFavourableViewCell::HouseFavourableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSpareOfferRow(this, title, hh, mm, ss);
}

void HouseFavourableViewCell::loadDatas(const kit::Value& offer)
{
    title->setText(CellText::changeString(offer[QStringLiteral("privilegeinfo")]));
    // setTime() only stores its value, so it must come before loadDatas() for the labels to show
    // it.
    const kit::Value time = time_[QStringLiteral("time")];
    hh->setText(CellText::changeString(time[QStringLiteral("hh")]));
    mm->setText(CellText::changeString(time[QStringLiteral("mm")]));
    ss->setText(CellText::changeString(time[QStringLiteral("ss")]));
}
