/*
 * Turns a set of picker wheels into a date or a duration and back. The class is the data source
 * and delegate of its own PickerView: the view asks it for counts, widths and titles, and reports
 * each stop through didSelectRow. date_ and countDown_ hold the value, and the wheels are a
 * picture of it drawn by showDate and read back by dateFromWheels. Rows are offsets from
 * firstYear_ or firstDay_, so whatever moves those must call rebuildRange, then reload the wheels,
 * then showDate.
 */
#include "DatePicker.h"

#include "Font.h"
#include "kit/foundation/Dates.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>

#include <cmath>

namespace kit {

namespace {

// Without a minimum or maximum the DateAndTime wheel reaches this many days either way.
constexpr int kOpenDays = 3650;

// Floors to whole milliseconds, so times before 1970 also round to the earlier one: -0.0005 s
// becomes -1 ms, where a plain cast would give 0.
QDateTime local(kit::Date date)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(date.secondsSince1970 * 1000.0)),
                                          dates::deviceTimeZone());
}

kit::Date fromLocal(const QDate& day, const QTime& time)
{
    const QDateTime dt(day, time, dates::deviceTimeZone());
    return kit::Date{static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0};
}

// Qt numbers days 1 (Monday) to 7 (Sunday) and answers 0 for an invalid date; the clamp keeps the
// index inside the array.
QString weekday(const QDate& day)
{
    static const QString names[] = {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
                                    QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六"),
                                    QStringLiteral("周日")};
    return names[std::clamp(day.dayOfWeek(), 1, 7) - 1];
}

}  // namespace

// A frame with no width or no height keeps its origin but takes the full default size, so a 200 by
// 0 frame becomes 320 wide as well.
DatePicker::DatePicker(const QRectF& frame)
    : Control(frame.isEmpty() ? QRectF(frame.topLeft(), QSizeF(320, PickerView::kHeight)) : frame),
      picker_(new PickerView(bounds())), date_(kit::Date::now())
{
    setBackgroundColor(QColor(255, 255, 255));
    addSubview(picker_);
    picker_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The range must be ready before the picker gets its data source, because the row counts and
    // titles are worked out from it.
    rebuildRange();
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    showDate(false);
}

QSizeF DatePicker::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 320, PickerView::kHeight);
}

void DatePicker::layoutSubviews()
{
    picker_->setFrame(bounds());
}

void DatePicker::setDatePickerMode(Mode mode)
{
    mode_ = mode;
    // setDate refreshes the day range only in DateAndTime mode, so a date set in another mode may
    // lie outside it until this rebuild.
    rebuildRange();
    picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::setDate(kit::Date date, bool animated)
{
    date_ = clamped(date);
    // The day wheel covers a finite run of days. A date outside it would have no row, so the run
    // is laid out again around the new date. The rows then mean other days, and rolling from the
    // old row to the new one would show nothing useful, hence no animation.
    if (mode_ == Mode::DateAndTime) {
        const QDate day = local(date_).date();
        if (day < firstDay_ || day >= firstDay_.addDays(dayCount_)) {
            rebuildRange();
            picker_->reloadAllComponents();
            animated = false;
        }
    }
    showDate(animated);
}

void DatePicker::setMinimumDate(std::optional<kit::Date> date)
{
    minimum_ = date;
    // The limit set last wins: a minimum later than the maximum pulls the maximum up to it,
    // leaving one permitted instant.
    if (minimum_ && maximum_ && *maximum_ < *minimum_)
        maximum_ = minimum_;
    // Clamp before rebuilding, since an open end of the range is measured from date_.
    date_ = clamped(date_);
    rebuildRange();
    picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMaximumDate(std::optional<kit::Date> date)
{
    maximum_ = date;
    if (minimum_ && maximum_ && *maximum_ < *minimum_)
        minimum_ = maximum_;
    date_ = clamped(date_);
    rebuildRange();
    picker_->reloadAllComponents();
    showDate(false);
}

void DatePicker::setMinuteInterval(int interval)
{
    // The interval must divide the hour so the rows come out even: 15 gives the four rows 00, 15,
    // 30 and 45, while 7 is turned away.
    if (interval < 1 || interval > 30 || 60 % interval != 0)
        return;
    minuteInterval_ = interval;
    picker_->reloadAllComponents();
    // date_ itself is not rounded: at 10:37 with an interval of 15 the wheel rests on 30 while
    // date() still answers 10:37.
    showDate(false);
}

kit::Date DatePicker::clamped(kit::Date date) const
{
    // NaN or an infinity is replaced first, so the limits below are applied to a real time.
    if (!std::isfinite(date.secondsSince1970))
        date = kit::Date::now();
    if (minimum_ && date < *minimum_)
        date = *minimum_;
    if (maximum_ && date > *maximum_)
        date = *maximum_;
    return date;
}

// Here "today" is the day of date_, not of the clock. Open ends reach out from it, and the year
// span stretches beyond 1900 to 2100 when date_ lies outside. Both end days count: limits of 6 and
// 8 December give daysTo 2, plus 1, so 3 rows; with no limits there are 3650 + 1 + 3650 = 7301.
void DatePicker::rebuildRange()
{
    const QDate today = local(date_).date();
    firstYear_ = minimum_ ? local(*minimum_).date().year() : std::min(1900, today.year());
    lastYear_ = maximum_ ? local(*maximum_).date().year() : std::max(2100, today.year());
    firstDay_ = minimum_ ? local(*minimum_).date() : today.addDays(-kOpenDays);
    const QDate lastDay = maximum_ ? local(*maximum_).date() : today.addDays(kOpenDays);
    dayCount_ = static_cast<int>(std::max<qint64>(1, firstDay_.daysTo(lastDay) + 1));
}

int DatePicker::numberOfComponentsInPickerView(PickerView&)
{
    switch (mode_) {
    case Mode::Date: return 3;
    case Mode::DateAndTime: return 3;
    case Mode::Time:
    case Mode::CountDownTimer: return 2;
    }
    return 0;
}

int DatePicker::numberOfRowsInComponent(PickerView&, int component)
{
    switch (mode_) {
    // The month and day wheels keep all 12 and 31 rows whatever the year, month or limits;
    // dateFromWheels and clamped correct a choice that does not exist or is not allowed.
    case Mode::Date: return component == 0 ? lastYear_ - firstYear_ + 1 : component == 1 ? 12 : 31;
    case Mode::DateAndTime: return component == 0 ? dayCount_ : component == 1 ? 24 : 60 / minuteInterval_;
    case Mode::Time:
    case Mode::CountDownTimer: return component == 0 ? 24 : 60 / minuteInterval_;
    }
    return 0;
}

double DatePicker::widthForComponent(PickerView& picker, int component)
{
    const double w = picker.frame().width();
    if (mode_ == Mode::DateAndTime)
        return component == 0 ? w * 0.46 : w * 0.2;
    if (mode_ == Mode::Date)
        return component == 0 ? w * 0.34 : w * 0.24;
    return w * 0.3;
}

QString DatePicker::titleForRow(PickerView&, int row, int component)
{
    switch (mode_) {
    case Mode::Date:
        if (component == 0)
            return QStringLiteral("%1年").arg(firstYear_ + row);
        return component == 1 ? QStringLiteral("%1月").arg(row + 1) : QStringLiteral("%1日").arg(row + 1);
    case Mode::DateAndTime:
        if (component == 0) {
            const QDate day = firstDay_.addDays(row);
            // Compared with the clock at the time of asking, so the row named today need not be
            // the row of date_.
            if (day == local(kit::Date::now()).date())
                return QStringLiteral("今天");
            return QStringLiteral("%1月%2日 %3").arg(day.month()).arg(day.day()).arg(weekday(day));
        }
        if (component == 1)
            return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
        return QStringLiteral("%1").arg(row * minuteInterval_, 2, 10, QLatin1Char('0'));
    case Mode::Time:
        return QStringLiteral("%1").arg(component == 0 ? row : row * minuteInterval_, 2, 10, QLatin1Char('0'));
    case Mode::CountDownTimer:
        return component == 0 ? QStringLiteral("%1 小时").arg(row)
                              : QStringLiteral("%1 分钟").arg(row * minuteInterval_);
    }
    return QString();
}

void DatePicker::showDate(bool animated)
{
    const QDateTime dt = local(date_);
    switch (mode_) {
    case Mode::Date:
        picker_->selectRow(dt.date().year() - firstYear_, 0, animated);
        picker_->selectRow(dt.date().month() - 1, 1, animated);
        picker_->selectRow(dt.date().day() - 1, 2, animated);
        break;
    case Mode::DateAndTime:
        picker_->selectRow(static_cast<int>(firstDay_.daysTo(dt.date())), 0, animated);
        picker_->selectRow(dt.time().hour(), 1, animated);
        // Integer division picks the row at or before the minute: 37 with an interval of 15 gives
        // row 2, shown as 30.
        picker_->selectRow(dt.time().minute() / minuteInterval_, 2, animated);
        break;
    case Mode::Time:
        picker_->selectRow(dt.time().hour(), 0, animated);
        picker_->selectRow(dt.time().minute() / minuteInterval_, 1, animated);
        break;
    case Mode::CountDownTimer: {
        // 5400 seconds are 90 minutes, which select row 1 for the hour and, with an interval of
        // 15, row 2 for the minutes.
        const int minutes = static_cast<int>(countDown_ / 60);
        picker_->selectRow(minutes / 60, 0, animated);
        picker_->selectRow((minutes % 60) / minuteInterval_, 1, animated);
        break;
    }
    }
}

// Starts from date_ and replaces just the fields the mode has wheels for. A negative row from the
// picker is read as row 0. The result is not yet held to the limits; didSelectRow does that.
kit::Date DatePicker::dateFromWheels() const
{
    const QDateTime now = local(date_);
    QDate day = now.date();
    QTime time = now.time();
    const auto row = [this](int component) { return std::max(0, picker_->selectedRowInComponent(component)); };
    switch (mode_) {
    case Mode::Date: {
        const int year = firstYear_ + row(0), month = row(1) + 1;
        // The day is cut to the month's length before the date is built: 31 with February 2024
        // selected becomes 29.
        const int last = QDate(year, month, 1).daysInMonth();
        day = QDate(year, month, std::min(row(2) + 1, last));
        break;
    }
    case Mode::DateAndTime:
        day = firstDay_.addDays(row(0));
        // Minutes come from the row, not from date_, so at 10:37 with an interval of 15 turning
        // the hour to 11 gives 11:30.
        time = QTime(row(1), row(2) * minuteInterval_, time.second(), time.msec());
        break;
    case Mode::Time: time = QTime(row(0), row(1) * minuteInterval_, time.second(), time.msec()); break;
    case Mode::CountDownTimer: return date_;
    }
    return fromLocal(day, time);
}

void DatePicker::didSelectRow(PickerView&, int, int)
{
    if (mode_ == Mode::CountDownTimer) {
        const double before = countDown_;
        // Row 1 for hours and row 2 of a 15 minute interval give (60 + 30) * 60 = 5400 seconds.
        // The comparison below keeps a wheel that settles where it was from reporting a change.
        countDown_ = (std::max(0, picker_->selectedRowInComponent(0)) * 60.0 +
                      std::max(0, picker_->selectedRowInComponent(1)) * minuteInterval_) *
            60.0;
        if (countDown_ != before)
            sendActionsForControlEvents(ValueChanged);
        return;
    }
    const kit::Date before = date_;
    const kit::Date wanted = dateFromWheels();
    date_ = clamped(wanted);
    // An impossible day or a date beyond the limits: the wheels roll back to what was taken.
    showDate(true);
    // The actions run last, when date_ and the wheels already agree, so a handler that reads or
    // sets the date finds a settled picker.
    if (date_ != before)
        sendActionsForControlEvents(ValueChanged);
}

}  // namespace kit
