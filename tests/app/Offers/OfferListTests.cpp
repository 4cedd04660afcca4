// The offer list against the sample server: the three tabs, their pages, a failed page, the
// flash sales' countdown on the process clock, and the timer's end with the screen.
#include "OfferTestSupport.h"

#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferText.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "User/Account/LoginViewController.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace offertest {
namespace {

// A server on 127.0.0.1 that answers every list request with the rows it is given for that
// request (the first request the first rows, and so on; the last rows for any later one), in the
// reply envelope with the request's own code.
class ScriptedLists : public QObject {
public:
    // At least one page has to be given. read() limits its index to pages_.size() - 1, which for
    // an empty vector wraps round to the largest size_t, and pages_.at(0) would then throw.
    explicit ScriptedLists(std::vector<Value> pages) : pages_(std::move(pages))
    {
        // No port is named, so the system picks a free one. root() reads it back from the server,
        // so it is of use only once listen() has run.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so they are taken until none
            // is left.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                // deleteLater rather than delete, because the socket may still be inside its own
                // signal when it reports the disconnect.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
    int answered() const { return answered_; }

private:
    // A request may arrive in pieces, so each call adds what has come to the socket's own buffer
    // and returns until the head and the whole body are there. The next readyRead carries on from
    // that buffer. A complete request is answered once and the connection closed.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Header names have no fixed case, so the match ignores it. The expression is static and
        // so compiled only once.
        static const QRegularExpression lengthHeader(QStringLiteral("content-length:\\s*(\\d+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        const auto length = lengthHeader.match(QString::fromLatin1(buffer.left(headEnd)));
        // A request without the header counts as having no body and is answered as soon as its
        // head is complete.
        const qsizetype bodyLength = length.hasMatch() ? length.captured(1).toLongLong() : 0;
        // The 4 is the blank line's "\r\n\r\n". With the head ending at 200 and a length of 30,
        // the request is complete at 234 bytes.
        if (buffer.size() < headEnd + 4 + bodyLength)
            return;
        const QString body = QString::fromLatin1(buffer.mid(headEnd + 4, bodyLength));
        // This removes the entry that `buffer` refers to, so the body has to be copied out first
        // and `buffer` must not be used after it. A later socket at the same address then starts
        // with an empty buffer.
        buffers_.remove(socket);
        // The parameter counts only at the start of the body or after an "&", so a longer name
        // that ends in i, as in "hi=5", does not match.
        static const QRegularExpression code(QStringLiteral("(?:^|&)i=(\\d+)"));
        const auto i = code.match(body);
        // Given two pages, the requests numbered 0 and 1 get pages 0 and 1, and the third gets
        // min(2, 1) = 1, the last page again. The count is raised only after the page is picked.
        const Value rows = pages_.at(std::min<size_t>(static_cast<size_t>(answered_), pages_.size() - 1));
        ++answered_;
        const Value reply = Value::dictionary({{"result", true},
                                               {"message", ""},
                                               {"i", i.hasMatch() ? i.captured(1).toLongLong() : 0},
                                               {"usercod", "scripted"},
                                               {"data", Value::dictionary({{"list", rows}})}});
        const QByteArray json = reply.toJson();
        // The length is taken from the encoded bytes, not from the characters: Chinese text takes
        // several bytes a character in UTF-8, and a count of characters would cut the body short.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(json.size()) + "\r\n\r\n" + json);
        // disconnectFromHost() closes only after the bytes still waiting have been written, so the
        // reply is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::vector<Value> pages_;
    // An entry lives from the first bytes of a request until the request is complete.
    QHash<QTcpSocket*, QByteArray> buffers_;
    // Replies over all connections together. It is also the index of the next page, so the order
    // in which requests complete decides which rows each one gets.
    int answered_ = 0;
};

class OfferList : public OfferScreens {
protected:
    // The project is set before the push, so that the first request the screen makes can already
    // carry it.
    std::shared_ptr<PreferentialViewController> open(const QString& hid = QString(), const QString& htype = QString())
    {
        auto list = std::make_shared<PreferentialViewController>();
        list->setHid(hid);
        list->setHtype(htype);
        push(list);
        return list;
    }

    // label_day brings its own 天, so a day, an hour, a minute and a second read "1天 01:01:01", the
    // form the tests build from a row's fields.
    static QString countdownOf(SecondKillCell* cell)
    {
        return cell->label_day.text() + u' ' + cell->label_hour.text() + u':' + cell->label_minute.text() + u':' +
            cell->label_second.text();
    }
};

TEST_F(OfferList, CityCouponsFirstThenEachTabLoadsOnceAndShowsItsRows)
{
    const Value coupons = offers("coupon/list");
    ASSERT_GE(coupons.count(), 6) << "the default city has more than a page of coupons";
    auto list = open();
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(list->rowsOf(PreferentialViewController::Coupons).count(), 5);
    const Value request = server().lastRequest("coupon/list");
    EXPECT_TRUE(request["path"].toString().endsWith("app/v1/coupon/list")) << "no project: the city's list";
    EXPECT_EQ(request["params"]["pagesize"].toString(), "5");

    kit::TableView* table = list->tableOf(PreferentialViewController::Coupons);
    auto* coupon = cellAt<FavorableTableViewCell>(table, 0);
    ASSERT_TRUE(coupon);
    const Value first = coupons.at(0);
    EXPECT_EQ(coupon->label_name->text(), first["title"].toString());
    // The first ten characters of a time written yyyy-MM-dd HH:mm:ss are its date.
    EXPECT_EQ(coupon->label_end_time->text(), first["endtime"].toString().left(10));
    EXPECT_EQ(coupon->label_title->text(),
              QStringLiteral("%1  已购数量: %2   剩余数量: %3")
                  .arg(first["buildingname"].toString())
                  .arg(first["salenumber"].intValue())
                  .arg(first["maxnumber"].intValue()));
    shoot("offer_list_coupons");

    // A tab never loaded asks for its first page and shows once it is in.
    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::GroupPurchases)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::GroupPurchases));
    auto* group = cellAt<GroupAndFavorableTableViewCell>(list->tableOf(PreferentialViewController::GroupPurchases), 0);
    ASSERT_TRUE(group);
    const Value firstGroup = list->rowsOf(PreferentialViewController::GroupPurchases).at(0);
    EXPECT_EQ(group->label_person_count->text(), QStringLiteral("已有%1人参加").arg(firstGroup["joinnum"].intValue()));
    EXPECT_EQ(group->label_end_time->currentTitle(), firstGroup["endtime"].toString().left(10));
    shoot("offer_list_groups");

    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
    // The virtual clock starts at the present time, so nothing jumps. A row has no countdown
    // fields before its first tick, so one second passes before the tab is looked at and drawn.
    kt::VirtualClock clock(kit::Clock::now());
    clock.advance(1);
    // The tabs are the shared strip: the chosen one in its colour, the underline under it.
    EXPECT_TRUE(tabOf(list.get(), PreferentialViewController::FlashSales)->isSelected());
    EXPECT_FALSE(tabOf(list.get(), PreferentialViewController::Coupons)->isSelected());
    // 2 is the number the strip's model gives the flash-sale tab. The model, the button and the
    // underline each have to name the same tab.
    EXPECT_TRUE(list->tabs->model().isChosen(2));
    EXPECT_EQ(list->tabs->underline()->frame(), list->tabs->model().underlineFrame());
    EXPECT_EQ(list->tabs->underline()->frame().left(),
              tabOf(list.get(), PreferentialViewController::FlashSales)->frame().left());
    shoot("offer_list_flash_sales");

    // Back to a tab that has its rows: nothing is asked again.
    const int asked = requestCount("coupon/list");
    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::Coupons)));
    kt::settle();
    EXPECT_EQ(list->findPreferentialType(), PreferentialViewController::Coupons);
    // The count was taken before the tap and is compared after everything settled, so a request
    // made by the tap would show as one more.
    EXPECT_EQ(requestCount("coupon/list"), asked);
    EXPECT_FALSE(table->isHidden());
}

TEST_F(OfferList, AFailedPageKeepsRowsAndIsAskedForAgain)
{
    // Two full pages of five are needed, so that the repeated pull-up can bring the list to
    // exactly ten rows.
    ASSERT_GE(offers("coupon/list").count(), 10);
    auto list = open();
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
    ASSERT_TRUE(busyOverlayGone());
    kit::TableView* table = list->tableOf(PreferentialViewController::Coupons);

    // The refusal carries its own message, and the error shown has to be that text.
    server().injectFault("coupon/list", Fault::ResultFalse, 1, 0, QStringLiteral("服务器繁忙"));
    pullUp(table);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("服务器繁忙")));
    EXPECT_EQ(list->rowsOf(PreferentialViewController::Coupons).count(), 5) << "the rows shown stay";
    // The page number moves on only with a page that came in. It stays 1 here, so the next pull-up
    // asks for page 2 again instead of skipping to 3.
    EXPECT_EQ(list->pageOf(PreferentialViewController::Coupons), 1) << "the failed page is not counted";
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);

    ASSERT_TRUE(statusGone());
    pullUp(table);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) == 2; }));
    EXPECT_EQ(server().lastRequest("coupon/list")["params"]["currentpage"].toString(), "2") << "the same page again";
    EXPECT_EQ(list->rowsOf(PreferentialViewController::Coupons).count(), 10);

    // A failed pull-down keeps the rows too; the next one replaces them with page 1.
    const int asked = requestCount("coupon/list");
    server().injectFault("coupon/list", Fault::Status500);
    pullDown(table);
    // The pull-down must first have reached the server. Ten rows counted before that would only
    // show that nothing had happened yet. The two settling calls then let the failed reply be
    // handled.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("coupon/list") > asked; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(list->rowsOf(PreferentialViewController::Coupons).count(), 10);
    EXPECT_EQ(table->numberOfRowsInSection(0), 10);
}

TEST_F(OfferList, AProjectsListAsksForItAndAnEmptyTabSaysSo)
{
    // A project with coupons and without group purchases.
    const Value coupons = offers("coupon/list");
    const Value groups = offers("grouppurchase/list");
    // The inner firstWhere looks for a group purchase of the same project. A result that is no
    // dictionary means none was found, so the coupon picked belongs to a project whose
    // group-purchase tab is empty.
    const Value coupon = firstWhere(coupons, [&](const Value& c) {
        return !firstWhere(groups, [&](const Value& g) { return g["hid"] == c["hid"]; }).isDictionary();
    });
    ASSERT_TRUE(coupon.isDictionary());
    auto list = open(coupon["hid"].toString(), coupon["htype"].description());
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
    const Value request = server().lastRequest("coupon/list");
    // A project's list has its own path under newhouse, while the city's is under app/v1. Both end
    // in coupon/list, so the same name finds either request.
    EXPECT_TRUE(request["path"].toString().endsWith("newhouse/coupon/list"));
    EXPECT_EQ(request["params"]["hid"].toString(), coupon["hid"].toString());
    EXPECT_EQ(request["params"]["htype"].toString(), coupon["htype"].description());
    ASSERT_TRUE(busyOverlayGone());

    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::GroupPurchases)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::GroupPurchases));
    EXPECT_EQ(list->tableOf(PreferentialViewController::GroupPurchases)->numberOfRowsInSection(0), 0);
    // This waits only until some label exists under the table. The loop after it picks out the
    // notice by its text and by its being visible in the window.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return !list->tableOf(PreferentialViewController::GroupPurchases)->findChildren<kit::Label*>().isEmpty();
    }));
    kit::Label* notice = nullptr;
    for (kit::Label* label : list->tableOf(PreferentialViewController::GroupPurchases)->findChildren<kit::Label*>())
        if (label->text() == QStringLiteral("暂无团购活动，敬请期待") && label->isVisibleTo(window.get()))
            notice = label;
    ASSERT_TRUE(notice);
    // The strip spans the list; its text keeps off the screen's edge.
    EXPECT_EQ(notice->frame().left(), 0);
    const QImage drawn = notice->renderToImage();
    // The scan goes column by column from the left, starting with "none found" as the image's
    // width. The corner pixel stands for the background, and a pixel more than 40 grey levels
    // darker is text: on a background of 240, anything below 200.
    int firstInk = drawn.width();
    for (int x = 0; x < drawn.width() && firstInk == drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (qGray(drawn.pixel(x, y)) < qGray(drawn.pixel(0, 0)) - 40) {
                firstInk = x;
                // This leaves only the column. The outer loop ends through its own condition, as
                // firstInk no longer equals the width.
                break;
            }
    // The image is measured in device pixels and the limit in points: at a ratio of 2, text
    // starting in column 16 starts at 8.0.
    EXPECT_GE(firstInk / drawn.devicePixelRatio(), 8.0);
    shoot("offer_list_empty_groups");
}

TEST_F(OfferList, AListThatComesBackEmptyIsEmptiedAndSaysSo)
{
    const Value coupons = offers("coupon/list");
    ASSERT_GE(coupons.count(), 2);
    Value two = Value::array();
    two.append(coupons.at(0));
    two.append(coupons.at(1));
    // The first load gets two rows and the reload none. Any request after that would get the empty
    // list again.
    ScriptedLists lists({two, Value::array()});
    // From here the screen's requests go to the scripted server. Its port is already known, since
    // the constructor started listening.
    setApiServerRoot(lists.root());
    auto list = open();
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
    ASSERT_TRUE(busyOverlayGone());
    kit::TableView* table = list->tableOf(PreferentialViewController::Coupons);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);

    // The offers are gone by the time the list is pulled again: no row stays behind.
    pullDown(table);
    // The server counts a reply when it writes it, before the app has read it, so the count alone
    // is not enough: the table must have dropped its rows as well.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return lists.answered() == 2 && !list->tableOf(PreferentialViewController::Coupons)->numberOfRowsInSection(0);
    }));
    EXPECT_EQ(list->rowsOf(PreferentialViewController::Coupons).count(), 0);
    bool says = false;
    for (kit::Label* label : table->findChildren<kit::Label*>())
        says = says || (label->text() == QStringLiteral("暂无优惠活动，敬请期待") && label->isVisibleTo(window.get()));
    EXPECT_TRUE(says);
    // `lists` ends with this test, so requests still under way are let finish while it is there to
    // answer them.
    kt::settleRequests();
}

// Follows one sale through its three states by moving the virtual clock: waiting (stype 1, no
// countdown), running (stype 2, digits shown) and ended (the closing line instead of the digits).
// The same cell is looked at throughout, so each change has to reach a row that is already on
// screen.
TEST_F(OfferList, FlashSaleRowsCountDownAndARowStartsWhileTheListIsOpen)
{
    const Value upcoming =
        firstWhere(offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() == 1; });
    ASSERT_TRUE(upcoming.isDictionary()) << "the seed has a flash sale to come";
    auto list = open(upcoming["hid"].toString(), upcoming["htype"].description());
    // The opening tab's first load has to be over before the virtual clock takes the place of the
    // real one.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    // From here on only the test moves the time: the countdown starts on this clock.
    kt::VirtualClock clock(kit::Clock::now());
    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
    kit::TableView* table = list->tableOf(PreferentialViewController::FlashSales);
    const Value rows = list->rowsOf(PreferentialViewController::FlashSales);
    // The tab holds one project's sales, so the sale's place in the city's list says nothing about
    // its row here. It is found by its id.
    int index = -1;
    for (int i = 0; i < rows.count(); ++i)
        if (rows.at(i)["id"] == upcoming["id"])
            index = i;
    ASSERT_GE(index, 0);
    auto* cell = cellAt<SecondKillCell>(table, index);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->view_time.isHidden()) << "no countdown before the first second";

    clock.advance(1);
    Value row = list->rowsOf(PreferentialViewController::FlashSales).at(index);
    const qint64 wait = row["surplustime"].integerValue();
    EXPECT_EQ(OfferCountdown::remaining(row), wait) << "the first second shows what the server said";
    EXPECT_TRUE(cell->view_time.isHidden()) << "a sale to come shows no countdown";
    EXPECT_FALSE(cell->label_title.text().contains(QStringLiteral("秒杀倒计时")));

    // Its start: the row runs and counts down the sale's length.
    clock.advance(static_cast<double>(wait));
    row = list->rowsOf(PreferentialViewController::FlashSales).at(index);
    EXPECT_EQ(row["stype"].intValue(), 2);
    EXPECT_FALSE(cell->view_time.isHidden());
    EXPECT_TRUE(cell->label_title.text().endsWith(QStringLiteral("秒杀倒计时")));
    EXPECT_EQ(countdownOf(cell),
              QStringLiteral("%1天 %2:%3:%4")
                  .arg(row["day_time"].toString(), row["hour_time"].toString(), row["minute_time"].toString(),
                       row["second_time"].toString()));
    shoot("offer_list_flash_sale_started");

    // Its end: the line saying so, and no countdown.
    clock.advance(static_cast<double>(OfferCountdown::remaining(row)) + 1);
    EXPECT_TRUE(cell->view_time.isHidden());
    EXPECT_FALSE(cell->label_endTime.isHidden());
}

TEST_F(OfferList, AReusedFlashSaleRowShowsItsOwnSale)
{
    const Value sales = offers("seckill/list");
    // Row 4 is looked at below, so the first page must be a full one of five.
    ASSERT_GE(sales.count(), 5);
    auto list = open();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    kt::VirtualClock clock(kit::Clock::now());
    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
    clock.advance(1);
    kit::TableView* table = list->tableOf(PreferentialViewController::FlashSales);
    auto* top = cellAt<SecondKillCell>(table, 0);
    ASSERT_TRUE(top);
    // A QPointer turns null when its cell is deleted. The comparison below therefore proves real
    // reuse and cannot be met by a new cell that happens to get the old address.
    const QPointer<SecondKillCell> reused = top;
    auto* last = cellAt<SecondKillCell>(table, 4);
    ASSERT_TRUE(last);
    EXPECT_EQ(last, reused.data()) << "the row scrolled out is handed to the row scrolled in";
    const Value row = list->rowsOf(PreferentialViewController::FlashSales).at(4);
    EXPECT_EQ(last->label_name.text(), row["title"].toString());
    EXPECT_TRUE(last->label_title.text().startsWith(row["buildingname"].toString()));
    EXPECT_EQ(last->label_sale_price.text(), OfferText::rowPrice(row["currentprice"]));
    // One more second with the reused cell on screen: its digits must follow row 4, the sale it
    // shows now, and not row 0, which it showed before.
    clock.advance(1);
    const Value now = list->rowsOf(PreferentialViewController::FlashSales).at(4);
    EXPECT_EQ(last->label_second.text(), now["second_time"].toString());

    // The first row, off screen for some seconds, shows all of them when it is back.
    const qint64 before = OfferCountdown::remaining(list->rowsOf(PreferentialViewController::FlashSales).at(0));
    // The three seconds that follow must leave the sale running, otherwise there would be no
    // countdown to compare.
    ASSERT_GT(before, 10);
    clock.advance(3);
    auto* back = cellAt<SecondKillCell>(table, 0);
    ASSERT_TRUE(back);
    // A row without countdown fields shows its surplustime as it stands on its first step, so
    // step() serves here to split the expected count into its parts. With 100 before, 97 are
    // expected: no days, no hours, 1 minute and 37 seconds.
    const Value expected =
        OfferCountdown::step(Value::dictionary({{"stype", 2}, {"surplustime", static_cast<long long>(before - 3)}}));
    EXPECT_EQ(countdownOf(back),
              QStringLiteral("%1天 %2:%3:%4")
                  .arg(expected["day_time"].toString(), expected["hour_time"].toString(),
                       expected["minute_time"].toString(), expected["second_time"].toString()));
}

// A flash-sale row on screen is copied from the parts it kept once it was painted twice alike:
// the copy shows what the parts showed, a new second changes only the digits, and a row given
// another sale shows nothing of the one before.
TEST(OfferRows, AKeptFlashSaleRowShowsWhatItsPartsShow)
{
    // 90061 seconds are 86400 + 3600 + 60 + 1, hence a 1 in each of day, hour and minute. The
    // seconds text is passed in on its own, so that two rows can differ in that one field and
    // nothing else.
    const auto sale = [](const QString& title, double price, const QString& second) {
        return Value::dictionary({{"title", title},
                                  {"buildingname", "润庭江山樾"},
                                  {"oldprice", price * 1.25},
                                  {"currentprice", price},
                                  {"stype", 2},
                                  {"surplustime", 90061},
                                  {"day_time", "1"},
                                  {"hour_time", "01"},
                                  {"minute_time", "01"},
                                  {"second_time", second}});
    };
    const auto paint = [](SecondKillCell& cell) {
        // Laid out as the list lays out its rows, so the whole card is painted.
        cell.setNeedsLayout();
        cell.layoutIfNeeded();
        // 640 by 540 pixels at a ratio of 2 give the cell 320 by 270 points.
        QImage image(QSize(640, 540), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // A new QImage holds undefined pixels. Without the fill, two paints of the same row could
        // differ wherever the cell draws nothing.
        image.fill(Qt::transparent);
        cell.render(&image);
        return image;
    };
    // The reference image comes from a cell made for this one paint. It has been painted only
    // once, so it has no kept parts and shows what the labels themselves draw.
    const auto fresh = [&](const Value& row) {
        SecondKillCell cell;
        cell.initCellViewWithDic(row);
        return paint(cell);
    };

    SecondKillCell row;
    row.initCellViewWithDic(sale(QStringLiteral("特价房 1-101"), 1200000, QStringLiteral("41")));
    const QImage first = paint(row);
    EXPECT_EQ(paint(row), first) << "the kept parts draw what the parts drew";

    row.updateCountdown(sale(QStringLiteral("特价房 1-101"), 1200000, QStringLiteral("40")));
    // Compared on the very first paint after the change, with none in between, so an old digit
    // left in the kept parts would show at once.
    EXPECT_EQ(paint(row), fresh(sale(QStringLiteral("特价房 1-101"), 1200000, QStringLiteral("40"))))
        << "a second changes the digits";
    Value days = sale(QStringLiteral("特价房 1-101"), 1200000, QStringLiteral("40"));
    days.set("day_time", "2");
    row.updateCountdown(days);
    // An extra paint, so that the one compared next is the second of the same content, the point
    // from which the row may draw from what it kept.
    paint(row);
    EXPECT_EQ(paint(row), fresh(days)) << "and a day the days";

    const Value other = sale(QStringLiteral("特价房 2-202"), 2500000, QStringLiteral("40"));
    // Another sale goes in through initCellViewWithDic, which sets the whole row. updateCountdown
    // is used in this test only for later states of the sale already shown.
    row.initCellViewWithDic(other);
    paint(row);
    EXPECT_EQ(paint(row), fresh(other)) << "nothing of the sale before";

    // A sale that ends: the kept parts are those of the ended row.
    Value ended = other.copy();
    // An ended sale has stype 3 and no time left. It is handed to updateCountdown, so the
    // per-second path must itself bring the row to the look that a new cell gives the same data.
    ended.set("stype", 3);
    ended.set("surplustime", Value::null());
    row.updateCountdown(ended);
    paint(row);
    EXPECT_EQ(paint(row), fresh(ended));
}

TEST_F(OfferList, RowsOpenTheirPagesAndTheBuyButtonAsksToSignIn)
{
    auto list = open();
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
    ASSERT_TRUE(busyOverlayGone());
    kit::TableView* table = list->tableOf(PreferentialViewController::Coupons);
    auto* coupon = cellAt<FavorableTableViewCell>(table, 0);
    ASSERT_TRUE(coupon);
    ASSERT_TRUE(kt::tap(coupon->btn_buy));
    kt::settle();
    EXPECT_TRUE(top<LoginViewController>(navigation)) << "signed out, buying signs in first";
    // The sign-in page is taken off again, so that the row tapped next is on the list's own
    // screen.
    navigation->popViewControllerAnimated(false);
    kt::settle();

    ASSERT_TRUE(tapRow(table, 0));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<FavorableDetailViewController>(navigation) != nullptr; }));
    // The page must have been given the offer of the tapped row, so the ids are compared and not
    // only the kind of page.
    EXPECT_EQ(top<FavorableDetailViewController>(navigation)->detailsData()["fid"],
              list->rowsOf(PreferentialViewController::Coupons).at(0)["fid"]);
    navigation->popViewControllerAnimated(false);
    kt::settle();

    ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
    ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
    ASSERT_TRUE(tapRow(list->tableOf(PreferentialViewController::FlashSales), 0));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<PreferentialInfoViewController>(navigation) != nullptr; }));
    EXPECT_EQ(top<PreferentialInfoViewController>(navigation)->type(), 2);
}

TEST_F(OfferList, TheCountdownEndsWithTheList)
{
    // Both references are weak. A shared_ptr kept here would itself hold the list, and the check
    // after the pop could not come true. For the same reason `list` lives in a block of its own
    // that ends before the pop.
    std::weak_ptr<kit::Timer> timer;
    std::weak_ptr<PreferentialViewController> gone;
    {
        auto list = open();
        ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::Coupons));
        ASSERT_TRUE(busyOverlayGone());
        ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
        ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
        timer = list->countdownTimer();
        ASSERT_FALSE(timer.expired());
        gone = list;
    }
    navigation->popViewControllerAnimated(false);
    kt::settle();
    // Objects handed to deleteLater() go only when their delete event is delivered. It is sent by
    // hand here, for all receivers, so that nothing waiting to be deleted still holds the list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.expired()) << "nothing keeps the list once it is popped";
    // Either outcome will do: the timer object is gone, or something still holds it but it no
    // longer runs. lock() is reached only in the second case.
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    kt::VirtualClock clock(kit::Clock::now());
    clock.advance(3);  // no tick reaches a list that is gone
}

}  // namespace
}  // namespace offertest
