// The offer pages against the sample server: the flash-sale page through its states on the
// process clock, the group-purchase sign-up, the coupon detail and the rules page.
#include "OfferTestSupport.h"

#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferText.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "Deal/TheRulesViewController.h"
#include "User/Account/LoginViewController.h"

namespace offertest {
namespace {

// Opens the offer pages on rows from the sample server, taps their buttons and compares labels,
// navigation and the server's records with the data sent. A row goes in through setDetailsData
// before the page is pushed, and the fuller detail arrives later in datadetails(), so tests wait
// for it before they read a label. Signed out, a buying button leads to the sign-in screen; after
// signIn() it does its own work. The tests work on the fixture's `navigation` and pop a page
// before the next step needs the one beneath.
class OfferDetail : public OfferScreens {
protected:
    // Type 1 is a group purchase, 2 a flash sale and 3 a coupon. The checks are EXPECTs because a
    // function that returns a value cannot use ASSERT; after a failed load the caller therefore
    // still gets a page, with an empty detail.
    std::shared_ptr<PreferentialInfoViewController> openInfo(int type, const Value& row)
    {
        auto page = std::make_shared<PreferentialInfoViewController>();
        page->setType(type);
        page->setDetailsData(row);
        push(page);
        EXPECT_TRUE(kt::pumpUntil([&] { return page->datadetails().count() > 0; }));
        EXPECT_TRUE(statusGone());
        return page;
    }

    // The web view's page drawn, for a screenshot.
    static bool drawn(kit::WebView* web)
    {
        // The view may still be null on the first rounds, so it is tested before it is used. A
        // caller that only wants a better screenshot ignores the result; one that goes on to
        // measure the view asserts it.
        return kt::pumpUntil([web] { return web && !web->isLoading() && kt::painted(web); });
    }

    // The flash sale that starts soonest.
    static Value soonestToCome()
    {
        // `best` stays absent until the first sale with stype 1, and the absent test stands first
        // so that no figure is compared with nothing. With waits of 7200, 3600 and 3600 the second
        // row is kept, as a tie does not replace it. Without any such sale the result is absent,
        // which is why the caller checks for a dictionary.
        Value best;
        for (const Value& s : offers("seckill/list").elements())
            if (s["stype"].intValue() == 1 &&
                (best.isAbsent() || s["surplustime"].integerValue() < best["surplustime"].integerValue()))
                best = s;
        return best;
    }
};

TEST_F(OfferDetail, AFlashSaleToComeOpensOnItsPageAtTheStart)
{
    const Value sale = soonestToCome();
    ASSERT_TRUE(sale.isDictionary()) << "the seed has a flash sale to come";
    auto page = openInfo(2, sale);
    // This clock takes over only once the page has loaded. From here the test moves time itself
    // with advance(), so the whole wait passes without the test sitting through it.
    kt::VirtualClock clock(kit::Clock::now());
    EXPECT_EQ(page->flashSaleState(), 1);
    EXPECT_FALSE(page->_clickButton->isEnabled());
    EXPECT_EQ(page->_clickButton->currentTitle(), QStringLiteral("即将开始"));
    EXPECT_FALSE(page->_timerLabel->isHidden());
    EXPECT_TRUE(page->navigationItem().rightBarButtonItems.empty()) << "a flash sale has no share button";
    const Value parts = OfferCountdown::parts(page->datadetails()["starttime"].toString(), kit::Clock::now());
    const qint64 wait =
        parts["hh"].integerValue() * 3600 + parts["mm"].integerValue() * 60 + parts["ss"].integerValue();
    // The steps below advance by 1, 1, wait - 4 and 4 seconds, so the third is positive only for a
    // wait above 4.
    ASSERT_GT(wait, 4);
    // The page counted its wait on the real clock a moment before this clock began, perhaps a
    // second before (the seed's sale starts a whole hour from its start, so that second may be
    // the hour's last).
    const qint64 counted = page->_hhLabel->text().toLongLong() * 3600 + page->_mmLabel->text().toLongLong() * 60 +
        page->_ssLabel->text().toLongLong();
    EXPECT_GE(counted, wait);
    // If this clock finds 3599 seconds left, the page may show 3599 or 3600.
    EXPECT_LE(counted, wait + 1);
    drawn(page->contentWebView);
    shoot("offer_detail_flash_sale_upcoming");

    // Each second counts down. The page's timer keeps its own second, so the figures are
    // compared with its previous ones, not with this test's clock; and its last tick on the
    // real clock may have been late on a busy machine, so the first virtual second only lets
    // it catch up.
    clock.advance(1);
    const qint64 shown = page->_mmLabel->text().toLongLong() * 60 + page->_ssLabel->text().toLongLong();
    clock.advance(1);
    const qint64 next = page->_mmLabel->text().toLongLong() * 60 + page->_ssLabel->text().toLongLong();
    // Hours are left out of both figures, so on passing a full hour the display goes from 00:00 to
    // 59:59, which is 0 followed by 3599. At other times it falls by exactly one.
    EXPECT_TRUE(next == shown - 1 || (shown == 0 && next == 3599)) << shown << " then " << next;
    // Together with the two single seconds this makes wait - 2: for a wait of 3600 the clock
    // stands at 3598, and the 4 seconds added afterwards take it to 3602, past the start even if
    // the page lags by one.
    clock.advance(static_cast<double>(wait - 4));
    EXPECT_EQ(page->flashSaleState(), 1) << "two seconds before the start";
    EXPECT_FALSE(page->_clickButton->isEnabled());
    // The page's own second may lag this clock's by up to a second.
    clock.advance(4);
    EXPECT_EQ(page->flashSaleState(), 2) << "the sale opens on the page";
    EXPECT_TRUE(page->_clickButton->isEnabled());
    EXPECT_EQ(page->_clickButton->currentTitle(), QStringLiteral("立即抢购"));
    EXPECT_EQ(page->signingtimeLabels->text(), QStringLiteral("秒杀进行中..."));
    EXPECT_TRUE(page->timer().expired()) << "the countdown stops once the sale is open";
    shoot("offer_detail_flash_sale_running");

    // Signed out, buying signs in first.
    ASSERT_TRUE(kt::tap(page->_clickButton));
    // The tap's effects need a turn of the event loop before the top of the stack can be read.
    kt::settle();
    EXPECT_TRUE(top<LoginViewController>(navigation));
}

TEST_F(OfferDetail, RunningAndEndedFlashSalesAndTheFormForASignedInBuyer)
{
    // One list supplies both rows: stype 2 is a sale in progress and 3 one that is over, the same
    // numbers that flashSaleState() reports.
    const Value sales = offers("seckill/list");
    const Value running = firstWhere(sales, [](const Value& s) { return s["stype"].intValue() == 2; });
    const Value ended = firstWhere(sales, [](const Value& s) { return s["stype"].intValue() == 3; });
    ASSERT_TRUE(running.isDictionary());
    ASSERT_TRUE(ended.isDictionary());
    // Signing in comes before the tap further down, which would otherwise open the sign-in screen
    // instead of the form.
    signIn();
    auto over = openInfo(2, ended);
    EXPECT_EQ(over->flashSaleState(), 3);
    EXPECT_EQ(over->signingtimeLabels->text(), QStringLiteral("秒杀结束"));
    EXPECT_FALSE(over->_clickButton->isEnabled());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    auto page = openInfo(2, running);
    EXPECT_EQ(page->flashSaleState(), 2);
    EXPECT_EQ(page->buildingNameLabel->text(), page->datadetails()["hname"].toString());
    // The price is shown in units of ten thousand with one decimal: 880000 reads 88.0万.
    EXPECT_EQ(page->priceLabel->text(),
              QStringLiteral("%1万").arg(page->datadetails()["newprice"].doubleValue() / 10000, 0, 'f', 1));
    ASSERT_TRUE(kt::tap(page->_clickButton));
    kt::settle();
    auto* form = top<SecondKillDetailViewController>(navigation);
    ASSERT_TRUE(form);
    // The form must be about the sale that was opened, so its id is compared with the list's row
    // and not with the page's own copy.
    EXPECT_EQ(form->detailsData()["id"], running["id"]);
}

TEST_F(OfferDetail, GroupPurchaseSignUpOnceSignedIn)
{
    const Value groups = offers("grouppurchase/list");
    const QString now = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const Value open = firstWhere(
        groups, [&](const Value& g) { return g["starttime"].toString() < now && g["signtime"].toString() > now; });
    ASSERT_TRUE(open.isDictionary()) << "the seed has a group purchase open for sign-up";

    // Signed out: the sign-in screen, and nothing sent.
    auto page = std::make_shared<GroupDetailViewController>();
    page->setDetailsData(open);
    push(page);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->datadetails().count() > 0; }));
    ASSERT_TRUE(statusGone());
    EXPECT_EQ(page->label_person_count->text(), QString::number(page->datadetails()["joinnum"].intValue()));
    EXPECT_EQ(page->label_end_time->text(), page->datadetails()["endtime"].toString().replace('T', ' '));
    drawn(page->contentWebView);
    shoot("offer_group_detail");
    ASSERT_TRUE(kt::tap(page->btn_now_apply));
    kt::settle();
    EXPECT_TRUE(top<LoginViewController>(navigation));
    // The sign-in check has to come before the request: not one enrolment may have reached the
    // server.
    EXPECT_EQ(requestCount("grouppurchase/enroll"), 0);
    // This uncovers the same page object, which has to work for the buyer now signed in without
    // being opened anew.
    navigation->popViewControllerAnimated(false);
    kt::settle();

    signIn();
    // Read before the tap, because an accepted sign-up changes this very label.
    const int before = page->label_person_count->text().toInt();
    ASSERT_TRUE(kt::tap(page->btn_now_apply));
    // The reply arrives through the event loop, so the test waits for the button to go dead before
    // it reads the title and the count.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->btn_now_apply->isEnabled(); }));
    EXPECT_EQ(page->btn_now_apply->currentTitle(), QStringLiteral("已报名"));
    EXPECT_EQ(page->label_person_count->text(), QString::number(before + 1)) << "the buyer counts at once";
    EXPECT_EQ(server().lastRequest("grouppurchase/enroll")["params"]["id"], open["id"]);
    // Asks the database itself, since the page's count alone does not prove that a sign-up was
    // stored. The join ties the row to the account by its user name.
    EXPECT_EQ(serverCount("SELECT count(*) FROM group_signups s JOIN users u ON u.userid = s.userid WHERE "
                          "u.username = 'demo' AND s.groupid = ?",
                          open["id"].toString().toLongLong()),
              1)
        << "the server keeps the sign-up";

    // Opened again, the page says so at once; a second sign-up is refused with the server's words.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    auto again = std::make_shared<GroupDetailViewController>();
    again->setDetailsData(open);
    push(again);
    ASSERT_TRUE(kt::pumpUntil([&] { return again->datadetails().count() > 0; }));
    // `open` was fetched before the sign-up and still holds the old number, so a freshly loaded
    // page must show one more: 7 in the row means 8 here.
    EXPECT_EQ(again->label_person_count->text(), QString::number(open["joinnum"].intValue() + 1));
}

// The group-purchase view of the detail page: the button under the countdown, the caption of the
// content and the content's page of a fixed 300 points under it, whatever the content's length.
TEST_F(OfferDetail, TheGroupPurchaseViewCaptionsItsContent)
{
    const Value group = offers("grouppurchase/list").at(0);
    ASSERT_TRUE(group.isDictionary());
    auto page = openInfo(1, group);
    // All positions follow from the countdown label. If it lies at y 200, the button takes 240 to
    // 280, the caption begins at 280 and the content runs from 310 to 610.
    const double buttonTop = page->_timerLabel->frame().y() + 40;
    EXPECT_EQ(page->_clickButton->frame(), QRectF(10, buttonTop, 300, 40));
    EXPECT_EQ(page->label_skillContentTitle->text(), QStringLiteral("团购内容说明"));
    EXPECT_TRUE(page->label_skillContentTitle->font().bold());
    EXPECT_EQ(page->label_skillContentTitle->frame().topLeft(), QPointF(10, buttonTop + 40));
    EXPECT_TRUE(page->label_skillContentTitle->isVisibleTo(page->view()));
    // The frame is measured only after the content is drawn, because a height that followed the
    // content would still be 300 before that.
    ASSERT_TRUE(drawn(page->contentWebView));
    kt::settle();
    EXPECT_EQ(page->contentWebView->frame(), QRectF(0, buttonTop + 70, 320, 300));
    // The scroll area must reach the content's lower edge, or the end of it could not be scrolled
    // into view.
    EXPECT_GE(page->mainScroll->contentSize().height(), page->contentWebView->frame().bottom());
    shoot("offer_detail_group_purchase");
    // Scrolls until the caption lies 120 points below the top, so that the second screenshot shows
    // the content.
    page->mainScroll->setContentOffset(QPointF(0, page->label_skillContentTitle->frame().y() - 120));
    kt::settle();
    shoot("offer_detail_group_purchase_content");
}

TEST_F(OfferDetail, CouponDetailShowsTheCouponAndOpensItsForms)
{
    // A coupon with valuetype 1 is wanted, as the caption and the percentage checked below belong
    // to that kind.
    const Value coupon =
        firstWhere(offers("coupon/list"), [](const Value& c) { return c["valuetype"].intValue() == 1; });
    ASSERT_TRUE(coupon.isDictionary());
    auto page = std::make_shared<FavorableDetailViewController>();
    page->setDetailsData(coupon);
    push(page);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->datadetails().count() > 0; }));
    ASSERT_TRUE(statusGone());
    EXPECT_EQ(page->label_show_price->text(), QStringLiteral("抵房款:"));
    // Only %1 is a placeholder; the last percent sign stays as text, so a value of 5 gives 5.0%.
    EXPECT_EQ(page->label_favorable_price->text(), QStringLiteral("%1%").arg(coupon["value"].doubleValue(), 0, 'f', 1));
    EXPECT_EQ(page->label_time->text(),
              coupon["starttime"].toString().left(10) + QStringLiteral("至") + coupon["endtime"].toString().left(10));
    EXPECT_EQ(page->label_had_count->text(), QString::number(coupon["maxnumber"].intValue()));
    ASSERT_TRUE(drawn(page->contentWebView));
    // In contrast to the group-purchase view, this height follows the content. The test waits for
    // it to leave 300, since the part below is moved by the same change and would be measured too
    // early.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->contentWebView->frame().height() != 300; }));
    EXPECT_NEAR(page->view_active->frame().y(), page->contentWebView->frame().bottom() + 10, 0.5);
    shoot("offer_coupon_detail");

    ASSERT_TRUE(tapScrolled(page->btn_rules));
    kt::settle();
    auto* rules = top<TheRulesViewController>(navigation);
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->url().endsWith("app/html/favour-rule.html"));
    // The title is empty until the page has loaded, so it serves as the sign that loading is over.
    ASSERT_TRUE(kt::pumpUntil([&] { return !rules->pageTitle().isEmpty(); }));
    ASSERT_TRUE(statusGone());
    drawn(rules->mainWebView);
    shoot("offer_rules_page");
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The coupon page is still on the stack and was opened signed out; its button must notice the
    // sign-in when tapped.
    signIn();
    ASSERT_TRUE(tapScrolled(page->btn_now_apply));
    kt::settle();
    auto* form = top<CouponsToBuyController>(navigation);
    ASSERT_TRUE(form) << "signed in, buying opens the purchase form";
    EXPECT_EQ(form->detailsData()["fid"], coupon["fid"]);
}

// A detail the server fails or refuses says why and leaves the page covered, without a countdown;
// a rules page that cannot load says so and keeps an empty title.
TEST_F(OfferDetail, FailedLoadsSayWhyAndShowNothing)
{
    // Each entry ties a page type to the list that supplies a row and to the detail request that
    // is made to fail. With the two failures below this gives six runs.
    const struct {
        int type;
        const char* list;
        const char* detail;
    } kinds[] = {{2, "seckill/list", "seckill/show"},
                 {1, "grouppurchase/list", "grouppurchase/show"},
                 {3, "coupon/list", "coupon/show"}};
    const struct {
        Fault fault;
        const char* shown;
    } failures[] = {{Fault::Status500, "请求超时"}, {Fault::ResultFalse, "该活动已下架"}};
    // One screenshot is enough, and a later run would use the same name again.
    bool shot = false;
    for (const auto& k : kinds) {
        const Value rows = offers(QString::fromLatin1(k.list));
        ASSERT_GT(rows.count(), 0) << k.list;
        for (const auto& f : failures) {
            SCOPED_TRACE(std::string(k.detail) + " " + f.shown);
            navigation->popToRootViewControllerAnimated(false);
            kt::settle();
            // The same words recur for each kind of offer, so without clearing the history a
            // message from an earlier run could satisfy the check for this one.
            kit::StatusHUD::clearHistory();
            // Set after the list has been fetched and before the push, so that it is the page's
            // own detail request that meets the fault.
            server().injectFault(QString::fromLatin1(k.detail), f.fault, 1, 12, QString::fromUtf8(f.shown));
            auto page = std::make_shared<PreferentialInfoViewController>();
            page->setType(k.type);
            page->setDetailsData(rows.at(0));
            push(page);
            ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QString::fromUtf8(f.shown)));
            EXPECT_EQ(page->datadetails().count(), 0);
            EXPECT_FALSE(page->cover->isHidden());
            EXPECT_TRUE(page->timer().expired());
            if (!shot) {
                shoot("offer_detail_failed");
                shot = true;
            }
        }
    }

    // The last page of the loop is still on the stack and goes first, so that the rules page
    // stands directly on the root.
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();
    kit::StatusHUD::clearHistory();
    server().injectFault(QStringLiteral("app/html/favour-rule.html"), Fault::CloseMidReply);
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/favour-rule.html"));
    push(rules);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("加载失败！")));
    EXPECT_TRUE(rules->pageTitle().isEmpty());
    shoot("offer_rules_page_failed");
    navigation->popViewControllerAnimated(false);
    // Waits until only the root is left, so that the test does not end with the rules page still
    // on the stack.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->viewControllers().size() == 1; }));
}

// Only %@ is replaced, and an address without it comes back unchanged even when an id is given.
TEST(TheRules, AddressFillsOnePlaceholder)
{
    EXPECT_EQ(TheRulesViewController::addressOf("http://h/app/html/share-rule.html?id=%@", "12"),
              "http://h/app/html/share-rule.html?id=12");
    EXPECT_EQ(TheRulesViewController::addressOf("http://h/app/html/buy-rule.html", "12"),
              "http://h/app/html/buy-rule.html");
    // The %d stays although it comes first, and an empty id simply removes the placeholder.
    EXPECT_EQ(TheRulesViewController::addressOf("http://h/a?x=%d&id=%@", ""), "http://h/a?x=%d&id=");
}

}  // namespace
}  // namespace offertest
