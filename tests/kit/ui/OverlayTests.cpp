/*
 * Puts status messages, attached progress overlays and the cashier sheet over a list-like screen
 * and checks how long they stay, which touches they let through and what is left once they go. The
 * stage gets its window and virtual clock from its base and resets the status overlay, which is
 * reached through static calls and so carries over between tests. Time is moved by hand; where a
 * result comes from another thread or a deletion comes late, the test pumps the event loop until a
 * condition holds.
 */
#include "../KitTestSupport.h"
#include "kit/foundation/Dispatch.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Button.h"
#include "kit/ui/CashierSheet.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Payment.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <atomic>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// A screen with a list-like backdrop, so the overlays show against something.
struct OverlayStage : kittest::WindowStage {
    Button* behind = new Button(QRectF(0, 64, 320, 504));
    // Counts the touches that get past an overlay: a rise means the overlay let the tap through,
    // an unchanged count means it held it back.
    int behindTaps = 0;
    OverlayStage() : WindowStage(QColor(255, 255, 255))
    {
        // Added before the rows, which therefore lie over it. The tap at (160, 284) in a later
        // test falls on the fourth row, from 250 to 300, and must still reach this button.
        window->addSubview(behind);
        for (int i = 0; i < 8; ++i) {
            auto* row = new Label(QRectF(15, 70 + i * 60, 290, 50));
            row->setText(QStringLiteral("锦川·时代天街 %1 期   均价 %2 元/㎡").arg(i + 1).arg(9800 + i * 350));
            row->setFont(Font::system(14));
            window->addSubview(row);
        }
        behind->addTarget([this](Control&) { ++behindTaps; }, Control::TouchUpInside);
        // A message from an earlier test may still be up, and the history is shared too. Clearing
        // both lets a test expect exactly one entry after one message.
        StatusHUD::dismiss();
        StatusHUD::clearHistory();
    }
    ~OverlayStage()
    {
        // Runs before the base class destroys the window and the clock, so the fade-out can play
        // to its end while both still exist.
        StatusHUD::dismiss();
        clock.advance(1);
    }
};

}  // namespace

TEST(StatusHUD, SuccessAndErrorTextsHideAfterTheirReadingTime)
{
    struct Row {
        void (*show)(const QString&);
        StatusHUD::Kind kind;
        QString text;
        const char* shot;
    };
    const Row rows[] = {
        {StatusHUD::showSuccessWithStatus, StatusHUD::Kind::Success, "收藏成功", "status_hud_success"},
        {StatusHUD::showErrorWithStatus, StatusHUD::Kind::Error, "网络出错，请检查网络设置后重试", "status_hud_error"},
        {StatusHUD::showInfoWithStatus, StatusHUD::Kind::Info, "没有更多的楼盘了", "status_hud_info"},
    };
    for (const Row& row : rows) {
        OverlayStage s;
        // 0.06 seconds per character plus 0.3. The four characters of the success text give 0.54,
        // the fifteen of the error text 1.2, the eight of the info text 0.78.
        const double shownFor = row.text.size() * 0.06 + 0.3;
        EXPECT_DOUBLE_EQ(StatusHUD::displayDurationForString(row.text), shownFor);
        row.show(row.text);
        EXPECT_EQ(StatusHUD::kind(), row.kind);
        EXPECT_EQ(StatusHUD::status(), row.text);
        ASSERT_NE(StatusHUD::overlay(), nullptr);
        s.clock.advance(0.3);  // faded in
        kt::screenshot(s.window.get(), row.shot);
        // Stops 0.01 before the end, counted from the call and not from the end of the fade-in.
        // For the success text that is 0.53, still visible; the next step reaches 0.55, when it
        // must be gone.
        s.clock.advance(shownFor - 0.3 - 0.01);
        EXPECT_TRUE(StatusHUD::isVisible()) << row.shot;
        s.clock.advance(0.02);
        EXPECT_FALSE(StatusHUD::isVisible()) << row.shot;
        EXPECT_EQ(StatusHUD::overlay(), nullptr);
        ASSERT_EQ(StatusHUD::history().size(), 1u);
        EXPECT_EQ(StatusHUD::history().back().text, row.text);
    }
}

TEST(StatusHUD, BusyStaysAndANewTextReplacesTheOld)
{
    OverlayStage s;
    StatusHUD::showSuccessWithStatus("已保存");
    StatusHUD::showWithStatus("加载中...");
    // The three characters of the success text would have hidden it after 0.48 seconds. If that
    // timer survived the replacement, it would take the busy text down well within these five
    // seconds.
    s.clock.advance(5);  // the success text's timer went with it
    EXPECT_TRUE(StatusHUD::isVisible());
    EXPECT_EQ(StatusHUD::kind(), StatusHUD::Kind::Busy);
    // Kept in a variable for the checks after dismiss(). The view stays in existence then; it is
    // hidden and its spinner stopped once the fade is over.
    AttachedHUD* hud = StatusHUD::overlay();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), AttachedHUD::Mode::Indeterminate);
    EXPECT_TRUE(hud->indicator()->isAnimating());
    kt::screenshot(s.window.get(), "status_hud_busy");

    // The status overlay lets touches through to the screen.
    kt::tapAt(s.window.get(), QPointF(160, 284));
    EXPECT_EQ(s.behindTaps, 1);

    StatusHUD::dismiss();
    EXPECT_FALSE(StatusHUD::isVisible());
    s.clock.advance(AttachedHUD::kAnimationDuration);
    EXPECT_TRUE(hud->isHidden());
    EXPECT_FALSE(hud->indicator()->isAnimating());

    // A worker's call reaches the screen through the main thread.
    dispatch::background([] { StatusHUD::showErrorWithStatus("网络出错"); });
    // The worker's request is carried out only when the main thread turns its event loop, so the
    // test pumps until the kind changes and does not expect it at once.
    EXPECT_TRUE(kt::pumpUntil([] { return StatusHUD::kind() == StatusHUD::Kind::Error; }));
    EXPECT_EQ(StatusHUD::status(), "网络出错");
}

TEST(AttachedHUD, ShownOnAViewHiddenAfterADelay)
{
    OverlayStage s;
    View* page = s.behind;
    // With no overlay on the view there is nothing to hide, and the call reports that with false.
    EXPECT_FALSE(AttachedHUD::hideHUDForView(page));

    AttachedHUD* hud = AttachedHUD::showHUDAddedTo(page, true);
    hud->setLabelText("努力加载中...");
    hud->setDetailsLabelText("请稍候");
    QPointer<AttachedHUD> watched(hud);
    EXPECT_EQ(hud->superview(), page);
    EXPECT_EQ(hud->frame(), page->bounds());
    EXPECT_EQ(AttachedHUD::HUDForView(page), hud);
    EXPECT_TRUE(hud->indicator()->isAnimating());
    s.clock.advance(AttachedHUD::kAnimationDuration);
    EXPECT_EQ(hud->alpha(), 1.0);
    // The box holds the spinner over the two texts, in the middle of the view.
    page->layoutIfNeeded();
    // The centre is given in the page's own coordinates: half of 320 by 504 is (160, 252),
    // whatever the page's offset of 64 in the window.
    EXPECT_NEAR(hud->boxRect().center().x(), 160, 0.5);
    EXPECT_NEAR(hud->boxRect().center().y(), 252, 0.5);
    EXPECT_TRUE(hud->boxRect().contains(hud->indicator()->frame()));
    kt::screenshot(s.window.get(), "attached_hud_busy");

    // It covers the view: the screen beneath waits.
    kt::tapAt(s.window.get(), QPointF(160, 300));
    EXPECT_EQ(s.behindTaps, 0);

    // The delay comes before the fade: the overlay counts as shown up to 0.69, stops at 0.70, and
    // is off the page one animation duration later.
    hud->hide(true, 0.7);
    s.clock.advance(0.69);
    EXPECT_TRUE(hud->isShown());
    s.clock.advance(0.01);
    // isShown() and isHidden() are not opposites: during the fade both are false.
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(hud->isHidden());  // fading out
    s.clock.advance(AttachedHUD::kAnimationDuration);
    EXPECT_TRUE(AttachedHUD::allHUDsForView(page).empty());
    // Leaving the page and being deleted are separate steps. The overlay is already off the page
    // here, but its deletion may need further turns of the event loop.
    kt::pumpUntil([&] { return watched.isNull(); });
    EXPECT_TRUE(watched.isNull());
    kt::tapAt(s.window.get(), QPointF(160, 300));
    EXPECT_EQ(s.behindTaps, 1);
}

TEST(AttachedHUD, ModesCustomViewAndTextOnly)
{
    OverlayStage s;
    // The notice of a saved photo: the success icon over the text, over the whole window.
    auto* notice = new AttachedHUD(nullptr);
    notice->setMode(AttachedHUD::Mode::CustomView);
    notice->setCustomView(new ImageView(Image::named("success.png")));
    notice->setLabelText("保存成功");
    notice->removeFromSuperViewOnHide = true;
    notice->show(false);
    // Made with a null view, the overlay goes to the window, and the query with null further down
    // looks there too.
    EXPECT_EQ(notice->superview(), s.window.get());
    EXPECT_FALSE(notice->indicator()->isAnimating());
    notice->layoutIfNeeded();
    EXPECT_TRUE(notice->boxRect().contains(notice->customView()->frame()));
    EXPECT_EQ(notice->customView()->frame().size(), QSizeF(28, 28));
    kt::screenshot(s.window.get(), "attached_hud_custom_view");
    bool completed = false;
    notice->completionBlock = [&] { completed = true; };
    notice->hide(false);
    // Hiding without animation runs the completion block before hide() returns, so no time has to
    // pass.
    EXPECT_TRUE(completed);
    EXPECT_TRUE(AttachedHUD::allHUDsForView(nullptr).empty());

    // Text only, on a dimmed view: a smaller box with no spinner.
    auto* page = new View(QRectF(0, 64, 320, 504));
    s.window->addSubview(page);
    auto* text = new AttachedHUD(page);
    text->setMode(AttachedHUD::Mode::Text);
    text->setLabelText("已加入对比");
    text->setDimBackground(true);
    text->show(false);
    text->layoutIfNeeded();
    EXPECT_TRUE(text->indicator()->isHidden());
    EXPECT_LT(text->boxRect().height(), 80);
    kt::screenshot(s.window.get(), "attached_hud_text_dimmed");

    // Kept after hiding unless told otherwise, and shown again in place.
    text->hide(false);
    // removeFromSuperViewOnHide was not set for this one, so it stays on the page, hidden, and
    // show() can bring the same object back.
    EXPECT_EQ(AttachedHUD::allHUDsForView(page), (std::vector<AttachedHUD*>{text}));
    EXPECT_TRUE(text->isHidden());
    text->show(false);
    EXPECT_EQ(AttachedHUD::HUDForView(page), text);

    // A white page-covering overlay with its own content, moved to another view.
    auto* cover = new AttachedHUD(s.window.get());
    auto* content = new View(QRectF(0, 0, 120, 90));
    auto* title = new Label(QRectF(0, 60, 120, 30));
    title->setText("努力加载中...");
    title->setTextColor(QColor(120, 120, 120));
    title->setTextAlignment(Qt::AlignHCenter);
    content->addSubview(title);
    auto* spinner = new ActivityIndicator(ActivityIndicator::Style::Gray);
    spinner->setCenter(QPointF(60, 30));
    spinner->startAnimating();
    content->addSubview(spinner);
    cover->setMode(AttachedHUD::Mode::CustomView);
    cover->setCustomView(content);
    cover->setColor(QColor(255, 255, 255));
    cover->setBackgroundColor(QColor(255, 255, 255));
    cover->removeFromSuperViewOnHide = true;
    page->addSubview(cover);
    cover->show(false);
    // Made for the window but moved to the page before it was shown, the cover must have the
    // page's 320 by 504 and not the window's size.
    EXPECT_EQ(cover->frame(), page->bounds());
    kt::screenshot(s.window.get(), "attached_hud_white_cover");
    EXPECT_TRUE(AttachedHUD::hideHUDForView(page, false));  // the front one: the cover
    // Both overlays were on the page. The cover leaves at once, being set to be removed on hiding
    // and hidden without animation, so the text overlay under it is found again.
    EXPECT_EQ(AttachedHUD::HUDForView(page), text);
}

// ===== The cashier sheet

TEST(CashierSheet, SpansTheScreenWhateverItsWidth)
{
    // The recorder keeps the order's number and amount; the text and its signature go with the sheet.
    PaymentRecorder recorder;
    for (const char* size : {"320x568", "414x736"}) {
        // Set before the stage is built, so that the window, and the sheet laid out in it, take
        // this size. The recorder lives outside the loop and is cleared in each round.
        kt::ScreenSize screen(size);
        OverlayStage s;
        const double width = s.window->frame().width();
        // Zero means no answer yet. The wait below ends on a nonzero value, and the callback
        // writes here by reference, so the round waits for the answer before this variable goes.
        std::atomic<int> status = 0;
        recorder.clear();
        Payment::defaultService().payOrder(
            QStringLiteral(
                "out_trade_no=\"20151234\"&subject=\"锦川·时代天街 认筹金\"&total_fee=\"2000.00\"&sign=\"c2ln\""),
            QStringLiteral("quvan"),
            [&status](const Value& result) { status = result["resultStatus"].toString().toInt(); });
        CashierSheet* sheet = CashierSheet::current();
        ASSERT_TRUE(sheet) << size;
        EXPECT_EQ(sheet->frame(), s.window->bounds()) << size;
        EXPECT_EQ(sheet->headingLabel()->frame(), QRectF(0, 12, width, 24)) << size;
        // These three leave 40 of the width free: 280 on the 320 screen and 374 on the 414 one.
        // The heading above takes the full width.
        for (View* line : std::initializer_list<View*>{sheet->statusLabel(), sheet->payButton(), sheet->cancelButton()})
            EXPECT_EQ(line->frame().width(), width - 40) << size;
        EXPECT_EQ(sheet->subject(), QStringLiteral("锦川·时代天街 认筹金"));
        ASSERT_EQ(recorder.records().size(), 1u) << size;
        // Number and amount are picked out of the order text, from out_trade_no and total_fee; the
        // scheme is the second argument of payOrder.
        EXPECT_EQ(recorder.records().front().tradeNo, QStringLiteral("20151234"));
        EXPECT_EQ(recorder.records().front().amount, QStringLiteral("2000.00"));
        EXPECT_EQ(recorder.records().front().scheme, QStringLiteral("quvan"));
        kt::screenshot(s.window.get(), QStringLiteral("cashier_sheet_%1").arg(QString::fromLatin1(size)));

        kt::tap(sheet->cancelButton());
        // The answer need not be there when the tap returns, so the loop is pumped until it comes.
        // Cancelling must both report kCancelled and leave no current sheet for the next round.
        ASSERT_TRUE(kt::pumpUntil([&status] { return status != 0; })) << size;
        EXPECT_EQ(status, Payment::kCancelled) << size;
        EXPECT_EQ(CashierSheet::current(), nullptr);
    }
}
