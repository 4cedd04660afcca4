#pragma once

#include "Control.h"
#include "PickerView.h"
#include "kit/foundation/Clock.h"

#include <QDate>

#include <optional>

namespace kit {

// Wheels for a date, a time of day, both, or a count-down duration, in the device's time zone
// and the phone's Chinese titles ("2025年", "12月", "6日"; "12月6日 周六"; "09", "05"). A person
// turning a wheel changes `date` (kept between the minimum and the maximum, an impossible day
// such as 30 February brought back to the month's last) and the control sends ValueChanged;
// setDate() from code sends nothing. Fields a mode does not show (seconds, or the time of day in
// Date mode) keep their values.
class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
    Q_OBJECT

public:
    enum class Mode { Time, Date, DateAndTime, CountDownTimer };

    explicit DatePicker(const QRectF& frame = QRectF());

    Mode datePickerMode() const { return mode_; }
    void setDatePickerMode(Mode mode);
    kit::Date date() const { return date_; }
    void setDate(kit::Date date, bool animated = false);
    std::optional<kit::Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<kit::Date> date);
    std::optional<kit::Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<kit::Date> date);
    int minuteInterval() const { return minuteInterval_; }
    // 1..30, dividing 60; other values are ignored.
    void setMinuteInterval(int interval);
    // Count-down mode: seconds, in whole minutes.
    double countDownDuration() const { return countDown_; }

    // The wheels inside, for a look at what they show.
    PickerView* pickerView() const { return picker_; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

private:
    int numberOfComponentsInPickerView(PickerView&) override;
    int numberOfRowsInComponent(PickerView&, int component) override;
    QString titleForRow(PickerView&, int row, int component) override;
    double widthForComponent(PickerView&, int component) override;
    void didSelectRow(PickerView&, int row, int component) override;

    kit::Date clamped(kit::Date date) const;
    void rebuildRange();
    void showDate(bool animated);
    kit::Date dateFromWheels() const;

    PickerView* picker_;
    Mode mode_ = Mode::DateAndTime;
    kit::Date date_;
    std::optional<kit::Date> minimum_;
    std::optional<kit::Date> maximum_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
    int firstYear_ = 1900;
    int lastYear_ = 2100;
    QDate firstDay_;  // DateAndTime: the day of row 0
    int dayCount_ = 0;
};

}  // namespace kit
