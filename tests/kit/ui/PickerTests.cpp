/*
 * Drives picker wheels, and the date picker built on them, with synthetic drags, taps and mouse
 * wheel turns. Each test puts one picker in a window stage and moves the stage's clock by hand:
 * input sets a wheel moving, and its result is checked once the clock has run past the settling.
 * The steps of a test build on each other, each starting from the rows the step before left
 * chosen. The date helpers share one text pattern, so expected dates can be written as plain
 * strings.
 */
#include "kit/foundation/Dates.h"
#include "../KitTestSupport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/DatePicker.h"
#include "kit/ui/Label.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/Window.h"

#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Districts and price bands, as the screens' pickers have them.
class Choices : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::vector<QStringList> columns = {
        {"不限", "江北区", "渝中区", "南岸区", "九龙坡区", "沙坪坝区", "大渡口区", "渝北区", "巴南区", "北碚区"},
        {"不限", "5000以下", "5000-8000", "8000-12000", "12000以上"},
    };
    // Each report as (row, component), in the order it came: {3, 0} is row 3 of the first wheel.
    std::vector<std::pair<int, int>> selected;
    int numberOfComponentsInPickerView(PickerView&) override { return static_cast<int>(columns.size()); }
    int numberOfRowsInComponent(PickerView&, int component) override
    {
        return static_cast<int>(columns[static_cast<size_t>(component)].size());
    }
    QString titleForRow(PickerView&, int row, int component) override
    {
        return columns[static_cast<size_t>(component)][row];
    }
    void didSelectRow(PickerView&, int row, int component) override { selected.emplace_back(row, component); }
};

// Delivers the event straight to the given view before returning. Qt counts 120 units of angle to
// a notch. A negative count goes to later rows, so -2 takes row 3 to row 5.
void turnWheel(QWidget* view, const QPointF& at, int notches)
{
    const QPointF global = view->mapToGlobal(at.toPoint());
    QWheelEvent wheel(at, global, QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(view, &wheel);
}

// Month to minute are padded with zeros to fit the pattern: (2025, 12, 6, 10, 30) becomes
// "2025-12-06 10:30:00". The parts must make a real date, as the parse result is dereferenced
// directly.
Date local(int y, int mo, int d, int h, int mi)
{
    return *dates::parse(QStringLiteral("%1-%2-%3 %4:%5:00")
                             .arg(y)
                             .arg(mo, 2, 10, QLatin1Char('0'))
                             .arg(d, 2, 10, QLatin1Char('0'))
                             .arg(h, 2, 10, QLatin1Char('0'))
                             .arg(mi, 2, 10, QLatin1Char('0')),
                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString shown(Date d)
{
    return dates::format(d, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

TEST(PickerView, DragTapAndWheelSettleOnRowsAndTellTheDelegate)
{
    // Declared before the stage and so destroyed after it, because the picker in the window works
    // through pointers to this object.
    Choices choices;
    kittest::WindowStage s;
    auto* picker = new PickerView(QRectF(0, 352, 320, 216));
    picker->setDataSource(&choices);
    picker->setDelegate(&choices);
    s.window->addSubview(picker);
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Choices gives no row height, so this is the default. The distances below are built on it and
    // on the band's centre at 108, half the picker's height.
    EXPECT_EQ(picker->rowSizeForComponent(0).height(), 32);
    const double x0 = picker->rectForRow(0, 0).center().x();
    const double x1 = picker->rectForRow(0, 1).center().x();

    // A drag of a little more than three rows upwards brings row 3 into the band once the wheel
    // has settled.
    kt::drag(picker, QPointF(x0, 160), QPointF(x0, 160 - 3 * 32 - 10));
    // Lifting the finger reports nothing yet: 106 points are 3.3 rows, and the wheel has still to
    // settle on a whole one.
    EXPECT_TRUE(choices.selected.empty());
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(choices.selected, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(picker->rectForRow(3, 0).center().y(), 108);

    // A tap two rows below the band brings that row up.
    kt::tapAt(picker, QPointF(x1, 108 + 2 * 32));
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(choices.selected.back(), std::make_pair(2, 1));

    // The mouse wheel turns one row a notch, and stops at the last row.
    turnWheel(picker, QPointF(x0, 108), -2);
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(picker->selectedRowInComponent(0), 5);
    turnWheel(picker, QPointF(x1, 108), -10);
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    const size_t told = choices.selected.size();
    // One report for each move that settled, however many rows it crossed: {3, 0}, {2, 1}, {5, 0}
    // and {4, 1}.
    EXPECT_EQ(told, 4u);

    // Choosing from code tells nobody; a tap on the band's own row changes nothing.
    picker->selectRow(7, 0, true);
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    kt::tapAt(picker, QPointF(x0, 108));
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(choices.selected.size(), told);
    kt::screenshot(s.window.get(), "picker_view");

    // Fewer rows after a reload keep the choice in range; none leave nothing chosen.
    choices.columns[0] = {"不限", "江北区"};
    choices.columns[1].clear();
    picker->reloadAllComponents();
    // Row 7 is gone, so the last of the two remaining rows, row 1, takes its place. An empty
    // column reports -1.
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    kt::drag(picker, QPointF(x1, 150), QPointF(x1, 50));
    s.clock.advance(PickerView::kSettleDuration);
    EXPECT_EQ(choices.selected.size(), told);
}

TEST(PickerView, RowViewsComeFromTheDelegateAndAreReused)
{
    class Views : public PickerViewDataSource, public PickerViewDelegate {
    public:
        int made = 0;
        int numberOfComponentsInPickerView(PickerView&) override { return 1; }
        int numberOfRowsInComponent(PickerView&, int) override { return 100; }
        double rowHeightForComponent(PickerView&, int) override { return 40; }
        // A null or foreign reusing view leads to a new label, counted in made. The text is set on
        // each call because a reused label still carries its former row's.
        View* viewForRow(PickerView&, int row, int, View* reusing) override
        {
            auto* label = dynamic_cast<Label*>(reusing);
            if (!label) {
                label = new Label();
                label->setTextAlignment(Qt::AlignCenter);
                ++made;
            }
            label->setText(QStringLiteral("%1 层").arg(row + 1));
            return label;
        }
    } views;
    kittest::WindowStage s;
    auto* picker = new PickerView(QRectF(0, 100, 320, 216));
    picker->setDataSource(&views);
    picker->setDelegate(&views);
    s.window->addSubview(picker);
    // The rows were already asked for when the picker joined the window. Its 216 points hold 5.4
    // rows of 40, hence the bounds of 3 and 5.
    const int visible = views.made;
    EXPECT_GE(visible, 3);
    EXPECT_LE(visible, 5);
    auto* band = dynamic_cast<Label*>(picker->viewForRow(0, 0));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->text(), "1 层");

    // Six pulls of 180 points are 4.5 rows each, 27 in all. The test reads back the row reached
    // and asks for no more than a loose lower bound.
    for (int i = 0; i < 6; ++i)
        kt::drag(picker, QPointF(160, 200), QPointF(160, 20));
    s.clock.advance(PickerView::kSettleDuration);
    const int row = picker->selectedRowInComponent(0);
    EXPECT_GT(row, 15);
    auto* now = dynamic_cast<Label*>(picker->viewForRow(row, 0));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->text(), QStringLiteral("%1 层").arg(row + 1));
    EXPECT_LE(views.made, 8);  // never more than fit on the wheel: the others came back as new rows
    kt::screenshot(picker, "picker_view_rows");
}

TEST(DatePicker, DateWheelsChangeTheDateWithinItsLimits)
{
    kittest::WindowStage s;
    auto* picker = new DatePicker(QRectF(0, 352, 320, 216));
    picker->setDatePickerMode(DatePicker::Mode::Date);
    picker->setDate(local(2025, 12, 6, 10, 30));
    s.window->addSubview(picker);
    int changes = 0;
    picker->addTarget([&](Control&) { ++changes; }, Control::ValueChanged);
    PickerView* wheels = picker->pickerView();
    ASSERT_EQ(wheels->numberOfComponents(), 3);
    // Worked out anew on each call. The x is in the wheels' coordinates but also serves for drags
    // on the picker, which relies on both sharing a left edge.
    auto columnX = [&](int c) { return wheels->rectForRow(0, c).center().x(); };

    // Day 6 -> 8: two rows up; the time of day stays.
    kt::drag(picker, QPointF(columnX(2), 150), QPointF(columnX(2), 150 - 64));
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-12-08 10:30:00");
    EXPECT_EQ(changes, 1);

    // Month 12 -> 2 of the same year, then the 31st: February has none, so the 28th.
    turnWheel(wheels, QPointF(columnX(1), 108), 10);
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-02-08 10:30:00");
    turnWheel(wheels, QPointF(columnX(2), 108), -30);
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-02-28 10:30:00");
    // Rows count from 0, so day 28 is row 27: the wheel itself shows the corrected day.
    EXPECT_EQ(wheels->selectedRowInComponent(2), 27);
    // One change for each settled turn (day, month, day); correcting the 31st adds none.
    EXPECT_EQ(changes, 3);

    // The maximum holds: the wheels roll back to it.
    picker->setMaximumDate(local(2025, 3, 10, 0, 0));
    // Five rows on from February would be July 28, past the limit, so the date becomes the limit
    // itself, its 00:00 included.
    kt::drag(picker, QPointF(columnX(1), 150), QPointF(columnX(1), 150 - 5 * 32));
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-03-10 00:00:00");
    EXPECT_EQ(wheels->selectedRowInComponent(1), 2);
    EXPECT_EQ(changes, 4);
    picker->setMinimumDate(local(2025, 3, 1, 0, 0));
    // A date set from code is held to the limits too, here raised from 2020 to the minimum, but it
    // is not reported.
    picker->setDate(local(2020, 1, 1, 0, 0));
    EXPECT_EQ(shown(picker->date()), "2025-03-01 00:00:00");
    EXPECT_EQ(changes, 4);
    kt::screenshot(s.window.get(), "date_picker_date");
}

TEST(DatePicker, TimeAndDateAndTimeModes)
{
    kittest::WindowStage s;
    auto* picker = new DatePicker(QRectF(0, 352, 320, 216));
    picker->setDatePickerMode(DatePicker::Mode::Time);
    picker->setDate(local(2025, 12, 6, 10, 30));
    s.window->addSubview(picker);
    PickerView* wheels = picker->pickerView();
    ASSERT_EQ(wheels->numberOfComponents(), 2);
    // Hour rows start at 0, so 10 o'clock is row 10. Dragging down by one row goes back to 9.
    EXPECT_EQ(wheels->selectedRowInComponent(0), 10);
    kt::drag(picker, QPointF(wheels->rectForRow(0, 0).center().x(), 150),
             QPointF(wheels->rectForRow(0, 0).center().x(), 150 + 32));
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-12-06 09:30:00");

    picker->setMinuteInterval(15);
    EXPECT_EQ(wheels->numberOfRowsInComponent(1), 4);
    // The rows are now 0, 15, 30 and 45, which puts minute 30 at row 2.
    EXPECT_EQ(wheels->selectedRowInComponent(1), 2);

    picker->setDatePickerMode(DatePicker::Mode::DateAndTime);
    picker->setMinuteInterval(1);
    ASSERT_EQ(wheels->numberOfComponents(), 3);
    // Measured after the mode switch, since going from two columns to three changes where the
    // columns lie.
    const double dayX = wheels->rectForRow(0, 0).center().x();
    kt::drag(picker, QPointF(dayX, 150), QPointF(dayX, 150 - 32));
    s.clock.advance(1);
    EXPECT_EQ(shown(picker->date()), "2025-12-07 09:30:00");
    kt::screenshot(s.window.get(), "date_picker_date_and_time");
}
