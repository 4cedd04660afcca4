// The pop-up choice list: choosing, confirming and cancelling, driven by taps.
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "AppShell/Widgets/PopTableView.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kt = kit::testing;

namespace {

// Keeps each reported string in order, so that comparing the whole list shows a missing report and
// a doubled one alike.
struct Chooser : PopTableViewDelegate {
    QStringList chosen;
    void selectDataString(const QString& string) override { chosen << string; }
};

const QStringList kDocumentTypes = {QStringLiteral("身份证"), QStringLiteral("护照"), QStringLiteral("军官证"),
                                    QStringLiteral("港澳通行证")};

// A form screen in a window, with the pop-up laid over it as the using screens do.
class PopTableViewTest : public ::testing::Test {
protected:
    // Builds the screen and leaves it laid out, so that a test can read frames and tap rows at
    // once. A second call starts over with a new window and pop-up, but the chooser keeps what it
    // has recorded.
    void open(const QStringList& choices, const QString& title = QStringLiteral("证件类型"))
    {
        // After a first call this destroys the earlier window, so pointers to its views must not
        // be kept across open().
        window = std::make_unique<kit::Window>();
        window->setBackgroundColor(QColor(242, 242, 242));
        for (int i = 0; i < 4; ++i) {
            auto* row = new kit::Label(QRectF(0, 80 + i * 45, 320, 44));
            row->setBackgroundColor(QColor(255, 255, 255));
            row->setText(QStringLiteral("   ") + QStringList{"姓名", "手机号", "证件类型", "证件号码"}[i]);
            row->setFont(kit::Font::system(15));
            window->addSubview(row);
        }
        pop = new PopTableView(window->bounds(), choices, title);
        pop->setDelegate(chooser);
        window->addSubview(pop);
        window->makeKeyAndVisible();
        pop->layoutIfNeeded();
        pop->popTable()->layoutIfNeeded();
    }
    void TearDown() override
    {
        window.reset();
        // No event loop runs between tests, so objects released through deleteLater would outlive
        // this one; naming the event type makes Qt delete them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asks the table afresh on each call, because a cell that scrolled away can come back as
    // another row's.
    kit::TableViewCell* row(int index) const
    {
        return pop->popTable()->cellForRowAtIndexPath(kit::IndexPath{0, index});
    }
    // The marker pictures a row's content carries.
    static int markers(kit::TableViewCell* cell)
    {
        int n = 0;
        // The cell's own imageView is left out and a hidden picture does not count, so a row may
        // drop its marker by hiding it or by removing it.
        for (kit::View* v : cell->contentView()->subviews())
            n += v != cell->imageView() && dynamic_cast<kit::ImageView*>(v) && !v->isHidden();
        return n;
    }

    kt::VirtualClock clock;
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    std::unique_ptr<kit::Window> window;
    PopTableView* pop = nullptr;
};

}  // namespace

TEST_F(PopTableViewTest, ChosenRowIsMarkedAndConfirmReportsItThenHides)
{
    open(kDocumentTypes);
    // A white box in the middle of the dimmed screen: title, list, and the two buttons.
    EXPECT_EQ(pop->backgroundColor(), kit::rgbF(0.2, 0.2, 0.2, 0.3));
    EXPECT_EQ(pop->box()->frame(), QRectF(30, 134, 260, 300));
    EXPECT_EQ(pop->box()->layer().cornerRadius, 7);
    EXPECT_EQ(pop->titleLabel()->text(), QStringLiteral("证件类型"));
    EXPECT_EQ(pop->titleLabel()->font(), kit::Font::system(19));
    // Down the box of 300: title to 45, table to 255, a gap of 1, then buttons from 256 to 300.
    // Across, two buttons of 130 fill the width of 260.
    EXPECT_EQ(pop->popTable()->frame(), QRectF(0, 45, 260, 210));
    EXPECT_EQ(pop->cancelButton()->frame(), QRectF(0, 256, 130, 44));
    EXPECT_EQ(pop->sureButton()->frame(), QRectF(130, 256, 130, 44));
    EXPECT_EQ(pop->cancelButton()->titleForState(kit::Control::Normal), QStringLiteral("取消"));
    EXPECT_EQ(pop->sureButton()->titleForState(kit::Control::Normal), QStringLiteral("确定"));
    EXPECT_EQ(pop->sureButton()->titleColorForState(kit::Control::Highlighted), QColor(0, 0, 255));

    // The first choice is marked until another is tapped.
    EXPECT_EQ(markers(row(0)), 1);
    EXPECT_EQ(row(0)->textLabel()->textColor(), QColor(255, 0, 0));
    ASSERT_TRUE(kt::tap(row(2)));
    EXPECT_EQ(pop->selectIndex(), 2);
    EXPECT_EQ(markers(row(0)), 0);
    EXPECT_EQ(row(0)->textLabel()->textColor(), QColor(0, 0, 0));
    EXPECT_EQ(markers(row(2)), 1);
    EXPECT_EQ(row(2)->textLabel()->textColor(), QColor(255, 0, 0));
    // The table's own selection is cleared after the tap; selectIndex() and the marker carry the
    // choice.
    EXPECT_FALSE(pop->popTable()->indexPathForSelectedRow().isValid());
    kt::screenshot(window.get(), "pop_table_view_choice");

    ASSERT_TRUE(kt::tap(pop->sureButton()));
    EXPECT_EQ(chooser->chosen, QStringList{QStringLiteral("军官证")});
    EXPECT_TRUE(pop->isHidden());
    EXPECT_EQ(pop->superview(), window.get());
}

TEST_F(PopTableViewTest, ConfirmingAtOnceReportsTheFirstChoiceAndCancelReportsNothing)
{
    open(kDocumentTypes);
    ASSERT_TRUE(kt::tap(pop->sureButton()));
    EXPECT_EQ(chooser->chosen, QStringList{QStringLiteral("身份证")});

    // The chooser outlives the second open(), so the first report has to go before an empty list
    // can mean anything.
    chooser->chosen.clear();
    open(kDocumentTypes);
    ASSERT_TRUE(kt::tap(row(2)));
    ASSERT_TRUE(kt::tap(pop->cancelButton()));
    EXPECT_TRUE(chooser->chosen.isEmpty());
    EXPECT_TRUE(pop->isHidden());
    EXPECT_EQ(pop->superview(), window.get());
}

TEST_F(PopTableViewTest, AnEmptyListHasNothingToConfirm)
{
    open({}, QStringLiteral("期望面积"));
    ASSERT_TRUE(kt::tap(pop->sureButton()));
    EXPECT_TRUE(chooser->chosen.isEmpty());
    // With no string to report, confirming does not close the pop-up either; cancelling does.
    EXPECT_FALSE(pop->isHidden());
    kt::screenshot(window.get(), "pop_table_view_empty");
    ASSERT_TRUE(kt::tap(pop->cancelButton()));
    EXPECT_TRUE(pop->isHidden());
}

TEST_F(PopTableViewTest, AReusedRowLosesTheMarkerOfItsEarlierRow)
{
    QStringList areas;
    for (int i = 0; i < 12; ++i)
        areas << QStringLiteral("%1-%2㎡").arg(50 + i * 20).arg(70 + i * 20);
    open(areas, QStringLiteral("期望面积"));
    kit::TableView* table = pop->popTable();
    ASSERT_EQ(markers(row(0)), 1);
    // Scroll the chosen row away, so that its row view serves a later row.
    ASSERT_TRUE(kt::drag(table, QPointF(130, 200), QPointF(130, 10)));
    // Let the movement after the drag run out in virtual time, then lay out again so that the
    // visible rows match the final offset.
    clock.advance(2);
    table->layoutIfNeeded();
    const auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    // Row 0 must really be gone: it is the one marked row, and the loop expects no marker at all.
    EXPECT_GT(visible.front().row, 0);
    for (const kit::IndexPath& path : visible) {
        EXPECT_EQ(markers(table->cellForRowAtIndexPath(path)), 0) << path.row;
        EXPECT_EQ(table->cellForRowAtIndexPath(path)->textLabel()->text(), areas[path.row]);
    }
    // One drag covers 190 points; two make sure of reaching the top, which the check for offset 0
    // confirms.
    ASSERT_TRUE(kt::drag(table, QPointF(130, 10), QPointF(130, 200)));
    ASSERT_TRUE(kt::drag(table, QPointF(130, 10), QPointF(130, 200)));
    clock.advance(2);
    table->layoutIfNeeded();
    ASSERT_EQ(table->contentOffset().y(), 0);
    // The marker returns with the row, since it follows the chosen index and not the reused cell.
    EXPECT_EQ(markers(row(0)), 1);
    EXPECT_EQ(markers(row(1)), 0);
}
