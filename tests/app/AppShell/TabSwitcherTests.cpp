/*
 * Builds two tab widgets inside real windows and checks what a user would see and what their
 * delegates hear. For the switcher, a Stage puts a news screen into a navigation controller and
 * window; the screen creates the switcher as its view loads and hands it its pages. Tests then tap
 * titles, drag pages or call the scroll callback directly, advance the stage's clock, and read
 * frames, offsets and the reported tags. The button row needs no stage and is checked through its
 * buttons, a recording listener and the log.
 */
#include "AppShell/Widgets/ButtonsView.h"
#include "AppShell/Widgets/XLSwitchView.h"
#include "kit/foundation/Log.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace kt = kit::testing;

namespace {

// One news list of the switcher.
class NewsPage : public kit::ViewController {
public:
    explicit NewsPage(const QString& title) { setTitle(title); }
    // Rows repeat every 64 points. Row 1, for example, has its headline at 76, its date at 100 and
    // its dividing line at 127, one point before row 2 begins at 128.
    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor(255, 255, 255));
        for (int i = 0; i < 6; ++i) {
            auto* headline = new kit::Label(QRectF(15, 12 + i * 64, 290, 22));
            headline->setText(QString::fromUtf8("%1：今年第%2批限价房摇号结果公布").arg(title()).arg(i + 1));
            headline->setFont(kit::Font::system(15));
            view()->addSubview(headline);
            auto* date = new kit::Label(QRectF(15, 36 + i * 64, 290, 18));
            // The literal 0 before the marker pads a single digit, so it fits only while the loop
            // stays below ten rows; here the numbers run from 1 to 6.
            date->setText(QString::fromUtf8("2025-12-0%1  来源：趣房网").arg(i + 1));
            date->setFont(kit::Font::system(12));
            date->setTextColor(QColor(150, 150, 150));
            view()->addSubview(date);
            auto* line = new kit::View(QRectF(15, 63 + i * 64, 305, 0.5));
            line->setBackgroundColor(QColor(225, 225, 225));
            view()->addSubview(line);
        }
    }
};

// The market-news screen: the switcher under the navigation bar, feeding it its pages.
class NewsScreen : public kit::ViewController, public XLSwitchViewDelegate {
public:
    explicit NewsScreen(QStringList titles) : titles_(std::move(titles)) { setTitle(QString::fromUtf8("楼市资讯")); }

    void viewDidLoad() override
    {
        view()->setBackgroundColor(QColor(255, 255, 255));
        switcher = new XLSwitchView(QRectF(0, 64, 320, 504));
        // The pointer shares ownership with this controller but points at its delegate base.
        // shared_from_this needs a shared_ptr that already owns the screen, so this can't move
        // into the constructor; Stage provides the owner through make_shared.
        switcher->setDelegate(std::shared_ptr<XLSwitchViewDelegate>(shared_from_this(), this));
        view()->addSubview(switcher);
        auto* hairline = new kit::View(QRectF(0, 64 + 43, 320, 0.5));
        hairline->setBackgroundColor(QColor(221, 221, 221));
        view()->addSubview(hairline);
        // The switcher gets its page count and pages from the delegate during this call, so the
        // delegate has to be set first. Without one it builds no pages.
        switcher->createUserInterface();
        if (switcher->shadowView())
            switcher->shadowView()->setBackgroundColor(QColor(242, 82, 61));
    }

    int numberOfItemsInSwitchView(XLSwitchView*) override { return static_cast<int>(titles_.size()); }
    // Makes a new page on each call. The index must lie between 0 and the count reported above,
    // because the list is read without a check here.
    kit::Ref<kit::ViewController> switchView(XLSwitchView*, int withViewOfItem) override
    {
        return std::make_shared<NewsPage>(titles_[withViewOfItem]);
    }
    // Keeps the tags in the order they arrive. They are title tags, not page indexes: a swipe to
    // page 1 is recorded as 101.
    void isScroll(int tag) override { scrolledTo.push_back(tag); }

    // Null until viewDidLoad has run, so nothing may use it before the screen's view is loaded.
    XLSwitchView* switcher = nullptr;
    std::vector<int> scrolledTo;

private:
    QStringList titles_;
};

const QStringList kFourLists = {QString::fromUtf8("楼市动态"), QString::fromUtf8("购房指南"),
                                QString::fromUtf8("政策解读"), QString::fromUtf8("看房日记")};

// Member order matters. The clock is built before the window and destroyed after it, and the
// screen has to exist before the navigation controller that is initialised with it.
struct Stage {
    kt::VirtualClock clock;
    std::unique_ptr<kit::Window> window = std::make_unique<kit::Window>();
    kit::Ref<NewsScreen> screen;
    kit::Ref<kit::NavigationController> navigation;

    // The window is shown before the switcher is touched, since the pointer is set only when the
    // screen's view loads. The layout pass then lets tests read frames straight away.
    explicit Stage(const QStringList& titles = kFourLists)
        : screen(std::make_shared<NewsScreen>(titles)), navigation(std::make_shared<kit::NavigationController>(screen))
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        switcher()->layoutIfNeeded();
    }
    XLSwitchView* switcher() const { return screen->switcher; }
    // Turns a page index into a title's tag, so page 2 is the button expected to be selected as
    // 102. Gives null when no title has that tag, as on an empty strip.
    kit::Button* title(int page) const { return switcher()->titleButtonWithTag(XLSwitchView::kFirstTag + page); }
    double pageOffset() const { return switcher()->contentScrollView()->contentOffset().x(); }
    double stripOffset() const { return switcher()->topScrollView()->contentOffset().x(); }
    // One second on the stage's clock, which the tests take as long enough for a started scroll to
    // finish.
    void settle() { clock.advance(1.0); }
};

// The expected width of a title, rounded up to whole points. The font has to match the one the
// switcher gives its titles, or each expected position after the first would drift.
double titleWidth(const QString& title)
{
    return std::ceil(kit::TextMeasurer::width(title, kit::Font::system(17)));
}

}  // namespace

TEST(XLSwitchView, BuildsOneTitleAndOnePagePerItem)
{
    Stage s;
    XLSwitchView* v = s.switcher();
    EXPECT_TRUE(v->isCreateUserInterface());
    ASSERT_EQ(v->vcArray().size(), 4u);
    EXPECT_EQ(v->topScrollView()->frame(), QRectF(0, 0, 320, 44));
    EXPECT_EQ(v->contentScrollView()->frame(), QRectF(0, 44, 320, 460));
    EXPECT_TRUE(v->contentScrollView()->pagingEnabled);

    // Runs along the strip as the titles should: a 16-point margin, then each width plus 16. With
    // widths of 68 the titles would start at 16, 100, 184 and 268, and x would end at 352, which
    // is also the content width with its closing margin.
    double x = 16;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        kit::Button* b = s.title(i);
        ASSERT_TRUE(b);
        const double w = titleWidth(kFourLists[i]);
        EXPECT_EQ(b->frame(), QRectF(x, 0, w, 44));
        EXPECT_EQ(b->titleForState(kit::Control::Normal), kFourLists[i]);
        EXPECT_EQ(b->titleLabel()->font(), kit::Font::system(17));
        EXPECT_EQ(b->titleColorForState(kit::Control::Selected), QColor(0, 0, 0));
        EXPECT_EQ(b->isSelected(), i == 0);
        // Pages lie side by side in the scroll view's content, so page 2 starts at 640. Their
        // height is the switcher's 504 less the 44 of the strip.
        EXPECT_EQ(v->vcArray()[static_cast<size_t>(i)]->view()->frame(), QRectF(i * 320, 0, 320, 460));
        EXPECT_EQ(v->vcArray()[static_cast<size_t>(i)]->view()->superview(), v->contentScrollView());
        x += w + 16;
    }
    EXPECT_EQ(v->selectedTabIndex(), 100);
    // Before any tap the indicator starts at 12 and is 6 points wider than the title. After a tap
    // it takes the title's own x and width instead.
    EXPECT_EQ(v->shadowView()->frame(), QRectF(12, 40, titleWidth(kFourLists[0]) + 6, 2));
    EXPECT_EQ(v->topScrollView()->contentSize(), QSizeF(x, 44));
    EXPECT_EQ(v->contentScrollView()->contentSize(), QSizeF(320 * 4, 0));
    kt::screenshot(s.window.get(), "tab_switcher");
}

TEST(XLSwitchView, NoPagesLeaveAnEmptyStrip)
{
    Stage s(QStringList{});
    XLSwitchView* v = s.switcher();
    EXPECT_TRUE(v->vcArray().empty());
    // With no titles only the opening margin of 16 is left.
    EXPECT_EQ(v->topScrollView()->contentSize(), QSizeF(16, 44));
    EXPECT_EQ(v->contentScrollView()->contentSize(), QSizeF(0, 0));
    EXPECT_FALSE(s.title(0));
    // A settled paging area with nothing in it chooses nothing.
    v->scrollViewDidEndDecelerating(*v->contentScrollView());
    EXPECT_TRUE(s.screen->scrolledTo.empty());

    XLSwitchView orphan(QRectF(0, 0, 320, 300));
    orphan.createUserInterface();  // no delegate
    EXPECT_TRUE(orphan.vcArray().empty());
}

TEST(XLSwitchView, ATitleTapMovesTheIndicatorThenThePages)
{
    Stage s;
    XLSwitchView* v = s.switcher();
    kit::Button* third = s.title(2);
    ASSERT_TRUE(kt::tap(third));
    EXPECT_TRUE(third->isSelected());
    EXPECT_FALSE(s.title(0)->isSelected());
    EXPECT_EQ(v->selectedTabIndex(), 102);
    // Read before the clock moves: the frame already holds the indicator's destination, so only
    // the pages have to be waited for.
    EXPECT_EQ(v->shadowView()->frame(), QRectF(third->frame().x(), 40, third->frame().width(), 2));
    s.clock.advance(0.2);
    EXPECT_EQ(s.pageOffset(), 0) << "the pages follow once the indicator is there";
    s.clock.advance(0.05);
    // Another 1.05 seconds in all have passed by now, and page 2 must stand at 2 * 320 = 640.
    s.settle();
    EXPECT_EQ(s.pageOffset(), 640);
    EXPECT_TRUE(s.screen->scrolledTo.empty()) << "a title tap is not a swipe";

    // The chosen title again: the pages come back to it.
    v->contentScrollView()->setContentOffset(QPointF(0, 0));
    // Both the pages and the indicator are put out of place, so the next tap proves that a title
    // already selected still restores them rather than being ignored.
    v->shadowView()->setFrame(QRectF(0, 40, 10, 2));
    ASSERT_TRUE(kt::tap(third));
    s.settle();
    EXPECT_EQ(v->shadowView()->frame(), QRectF(third->frame().x(), 40, third->frame().width(), 2));
    EXPECT_EQ(s.pageOffset(), 640);
    EXPECT_EQ(v->selectedTabIndex(), 102);
}

TEST(XLSwitchView, ASwipeChoosesTheTitleOfThePageItSettlesOn)
{
    Stage s;
    XLSwitchView* v = s.switcher();
    // A drag of 230 points to the left, well over half of a 320-point page, so the scroll view
    // should settle on page 1.
    ASSERT_TRUE(kt::drag(v->contentScrollView(), QPointF(290, 200), QPointF(60, 200)));
    s.settle();
    EXPECT_EQ(s.pageOffset(), 320);
    // Compares the whole list, so a second report for the same swipe would fail as well.
    EXPECT_EQ(s.screen->scrolledTo, std::vector<int>{101});
    EXPECT_EQ(v->selectedTabIndex(), 101);
    EXPECT_TRUE(s.title(1)->isSelected());
    EXPECT_FALSE(s.title(0)->isSelected());
    EXPECT_EQ(v->shadowView()->frame().x(), s.title(1)->frame().x());

    // Settled between pages: the whole part of offset / width.
    v->contentScrollView()->setContentOffset(QPointF(320 * 2.7, 0));
    // The callback is called by hand because setting the offset is no swipe. The offset 864
    // divided by 320 is 2.7, which gives page 2 and tag 102; choosing it also brings the pages
    // back in line at 640.
    v->scrollViewDidEndDecelerating(*v->contentScrollView());
    EXPECT_EQ(s.screen->scrolledTo.back(), 102);
    EXPECT_EQ(v->selectedTabIndex(), 102);
    s.settle();
    EXPECT_EQ(s.pageOffset(), 640);

    // Past the last page nothing is chosen; the strip's own scrolling is not a page change.
    const size_t heard = s.screen->scrolledTo.size();
    v->contentScrollView()->setContentOffset(QPointF(320 * 4, 0));
    v->scrollViewDidEndDecelerating(*v->contentScrollView());
    // Both scroll views report to the same callback, which has to tell them apart by the one
    // passed in. Offset 1280 would mean page 4, and the four pages end at 3.
    v->scrollViewDidEndDecelerating(*v->topScrollView());
    EXPECT_EQ(s.screen->scrolledTo.size(), heard);
    EXPECT_EQ(v->selectedTabIndex(), 102);
}

TEST(XLSwitchView, TheStripKeepsTheChosenTitleSixteenPointsInside)
{
    const QStringList titles = {QString::fromUtf8("楼市动态"), QString::fromUtf8("购房指南"),
                                QString::fromUtf8("政策解读"), QString::fromUtf8("看房日记"),
                                QString::fromUtf8("土地拍卖"), QString::fromUtf8("装修家居"),
                                QString::fromUtf8("二手房"),   QString::fromUtf8("金融贷款")};
    Stage s(titles);
    XLSwitchView* v = s.switcher();
    // The strip must be clearly longer than the screen, or there would be nothing to scroll and
    // the offsets below could not be reached.
    ASSERT_GT(v->topScrollView()->contentSize().width(), 320 * 1.5);

    // Find the first title that reaches past the right edge but whose middle shows.
    int cut = -1;
    for (int i = 0; i < titles.size(); ++i) {
        const QRectF f = s.title(i)->frame();
        // With titles 68 wide, the fourth spans 268 to 336: its end is beyond 304, while its
        // middle at 302 can still be tapped.
        if (f.right() > 320 - 16 && f.center().x() < 320) {
            cut = i;
            break;
        }
    }
    ASSERT_GE(cut, 0);
    kit::Button* right = s.title(cut);
    ASSERT_TRUE(kt::tap(right));
    s.settle();
    // For a title at 268 with a width of 68 this gives 268 - (320 - 84) = 32, which puts its right
    // edge at 336 - 32 = 304, 16 points inside the strip.
    EXPECT_DOUBLE_EQ(s.stripOffset(), right->frame().x() - (320 - (right->frame().width() + 16)));
    EXPECT_DOUBLE_EQ(right->frame().right() - s.stripOffset(), 320 - 16);

    // A title just left of the visible strip comes back with a 16-point margin.
    v->topScrollView()->setContentOffset(QPointF(s.title(1)->frame().x() - 4, 0));
    // The strip now begins 4 points before this title, less than the margin of 16. A title at 100
    // would therefore move the offset from 96 to 84.
    ASSERT_TRUE(kt::tapAt(s.title(1), QPointF(s.title(1)->frame().width() - 6, 22)));
    s.settle();
    EXPECT_DOUBLE_EQ(s.stripOffset(), s.title(1)->frame().x() - 16);
    EXPECT_EQ(v->selectedTabIndex(), 101);
}

// --- ButtonsView

namespace {

class ChoiceListener : public ButtonsViewDelegate {
public:
    void selectButtonClickEvent(const QString& name) override { chosen.push_back(name); }
    std::vector<QString> chosen;
};

}  // namespace

TEST(ButtonsView, ARowOfEqualButtonsWithExactlyOneSelected)
{
    // The pay-password recovery screen chooses between phone and e-mail with it.
    kit::Window window;
    auto screen = std::make_shared<kit::ViewController>();
    screen->setTitle(QString::fromUtf8("找回支付密码"));
    screen->view()->setBackgroundColor(QColor(242, 242, 242));
    const QStringList names = {QString::fromUtf8("手机找回"), QString::fromUtf8("邮箱找回")};
    auto* row = new ButtonsView(QRectF(20, 84, 280, 36), names);
    screen->view()->addSubview(row);
    auto* hint = new kit::Label(QRectF(20, 136, 280, 20));
    hint->setText(QString::fromUtf8("验证码将发送至 138****6620"));
    hint->setFont(kit::Font::system(13));
    hint->setTextColor(QColor(120, 120, 120));
    screen->view()->addSubview(hint);
    auto listener = std::make_shared<ChoiceListener>();
    row->setDelegate(listener);
    window.setRootViewController(std::make_shared<kit::NavigationController>(screen));
    window.makeKeyAndVisible();

    EXPECT_EQ(row->layer().borderColor, QColor(255, 0, 0));
    EXPECT_EQ(row->layer().borderWidth, 1);
    EXPECT_EQ(row->layer().cornerRadius, 3);
    EXPECT_EQ(row->backgroundColor(), QColor(255, 255, 255));
    // Null when no view has the tag or the view is no button, so the loop asserts on it before
    // reading anything.
    auto button = [row](int i) { return dynamic_cast<kit::Button*>(row->viewWithTag(ButtonsView::kFirstTag + i)); };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(button(i));
        // The width of 280 is shared by two names, and 1 point is left free above and below within
        // the height of 36, where the border runs.
        EXPECT_EQ(button(i)->frame(), QRectF(i * 140, 1, 140, 34));
        EXPECT_EQ(button(i)->titleForState(kit::Control::Normal), names[i]);
        EXPECT_EQ(button(i)->titleLabel()->font(), kit::Font::system(13));
        EXPECT_EQ(button(i)->titleColorForState(kit::Control::Normal), QColor(255, 0, 0));
        EXPECT_EQ(button(i)->titleColorForState(kit::Control::Selected), QColor(255, 255, 255));
        EXPECT_EQ(button(i)->backgroundImageForState(kit::Control::Normal).name(), "houseDetail_title_btn _ n");
        EXPECT_EQ(button(i)->backgroundImageForState(kit::Control::Selected).name(), "houseDetail_title_btn _ p");
    }
    EXPECT_TRUE(button(0)->isSelected());
    EXPECT_FALSE(button(1)->isSelected());
    kt::screenshot(&window, "buttons_view");

    std::vector<QString> lines;
    const int sink = kit::addLogSink([&lines](const QString& line) { lines.push_back(line); });
    ASSERT_TRUE(kt::tap(button(1)));
    ASSERT_TRUE(kt::tap(button(1)));  // the chosen one reports again
    ASSERT_TRUE(kt::tap(button(0)));
    kit::removeLogSink(sink);
    // Order and repeats both count. The parentheses around the vector keep the macro from
    // splitting its arguments at the commas.
    EXPECT_EQ(listener->chosen, (std::vector<QString>{names[1], names[1], names[0]}));
    EXPECT_TRUE(button(0)->isSelected());
    EXPECT_FALSE(button(1)->isSelected());
    EXPECT_NE(std::find(lines.begin(), lines.end(), QString::fromUtf8("按钮点击11")), lines.end());

    // Without a listener the selection still moves.
    listener.reset();
    ASSERT_TRUE(kt::tap(button(1)));
    EXPECT_TRUE(button(1)->isSelected());
}

// Covers the constructors that get no names and the one that gets an empty list: none of them may
// create a button.
TEST(ButtonsView, PlainRowsHaveNoButtons)
{
    ButtonsView plain;
    EXPECT_TRUE(plain.buttonNames().isEmpty());
    ButtonsView framed(QRectF(0, 0, 200, 30));
    EXPECT_TRUE(framed.subviews().empty());
    ButtonsView empty(QRectF(0, 0, 200, 30), QStringList{});
    EXPECT_FALSE(empty.viewWithTag(ButtonsView::kFirstTag));
}
