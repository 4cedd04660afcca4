// The two order forms of the offers against the sample server: what they check, what they send
// and what the server keeps.
#include "OfferTestSupport.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "Deal/TheRulesViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"

#include <QRegularExpression>

#include <utility>

namespace offertest {
namespace {

class OfferOrder : public OfferScreens {
protected:
    void SetUp() override
    {
        OfferScreens::SetUp();
        UserDefaults::writeUserDefaultObjectValue(QStringLiteral("2801"), UserDefaultKey::region_id);
        signIn();
    }

    // A coupon on sale now that the demo user has not bought, other than those in `skip`.
    static Value couponToBuy(const QStringList& skip = {})
    {
        const QString now = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return firstWhere(offers("coupon/list"), [&](const Value& c) {
            return !skip.contains(c["fid"].toString()) && c["starttime"].toString() < now &&
                c["maxnumber"].intValue() > 0 && !heldByDemo(c["fid"]);
        });
    }

    // Whether the demo user holds an order of the coupon that is waiting or paid.
    static bool heldByDemo(const Value& fid)
    {
        return serverCount("SELECT count(*) FROM orders o JOIN users u ON u.userid = o.userid WHERE u.username = "
                           "'demo' AND o.type = 2 AND o.state IN (1, 3, 5) AND o.offerid = ?",
                           fid.toString().toLongLong()) > 0;
    }

    std::shared_ptr<CouponsToBuyController> openCouponForm(const Value& coupon)
    {
        auto form = std::make_shared<CouponsToBuyController>();
        form->setDetailsData(coupon);
        push(form);
        return form;
    }

    static void fill(CouponsToBuyController* form, const QString& name, const QString& tel, const QString& id)
    {
        form->userName->setText(name);
        form->phoneNumber->setText(tel);
        form->userIdCode->setText(id);
    }

    // Chooses a certificate type in the pop-up list as a finger would.
    void chooseType(CouponsToBuyController* form, const QString& type)
    {
        ASSERT_TRUE(kt::tap(form->btn_type));
        kt::settle();
        auto* pop = form->view()->findChild<PopTableView*>();
        ASSERT_TRUE(pop);
        const int row = static_cast<int>(pop->tableData().indexOf(type));
        ASSERT_TRUE(tapRow(pop->popTable(), row));
        ASSERT_TRUE(kt::tap(pop->sureButton()));
        kt::settle();
    }
};

TEST_F(OfferOrder, CouponFormChecksTheNumbersForTheChosenType)
{
    const Value coupon = couponToBuy();
    ASSERT_TRUE(coupon.isDictionary());
    auto form = openCouponForm(coupon);
    EXPECT_EQ(form->preferentialTitleLabel->text(), "\"" + coupon["privilegeinfo"].toString() + "\"优惠券");
    EXPECT_EQ(form->label_singlePrice->text(), "单价：" + coupon["price"].description());
    shoot("offer_coupon_form");

    const struct {
        const char* tel;
        const char* id;
        const char* error;
    } refused[] = {
        {"1381234567", "1101051949123100", "身份证格式错误"},  // both wrong: the certificate first
        {"17012345678", "11010519491231002X", "电话号码格式错误"},
        {"13812345678", "E12345678", "身份证格式错误"},
    };
    for (const auto& r : refused) {
        kit::StatusHUD::clearHistory();
        fill(form.get(), "张三", QString::fromLatin1(r.tel), QString::fromLatin1(r.id));
        ASSERT_TRUE(kt::tap(form->btn_buyNow));
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QString::fromUtf8(r.error))) << r.id;
        ASSERT_TRUE(statusGone());
    }
    EXPECT_EQ(requestCount("mycoupon/favour"), 0) << "nothing is sent";

    // The agreement gates the button.
    ASSERT_TRUE(kt::tap(form->btn_agree));
    EXPECT_FALSE(form->btn_buyNow->isEnabled());
    ASSERT_TRUE(kt::tap(form->btn_agree));
    EXPECT_TRUE(form->btn_buyNow->isEnabled());

    // A passport is checked as a passport: the order goes, with its type and the buyer's region.
    chooseType(form.get(), QStringLiteral("护照"));
    EXPECT_EQ(form->cardtype(), 2);
    EXPECT_EQ(form->btn_type->currentTitle(), QStringLiteral("护照"));
    fill(form.get(), "张三", "13812345678", "E12345678");
    ASSERT_TRUE(kt::tap(form->btn_buyNow));
    const Value sent = waitForRequest("mycoupon/favour");
    EXPECT_EQ(sent["params"]["ctype"].toString(), "2");
    EXPECT_EQ(sent["params"]["idnumber"].toString(), "E12345678");
    EXPECT_EQ(sent["params"]["wid"].toString(), "2801");
    EXPECT_EQ(sent["params"]["id"].toString(), coupon["fid"].toString());
    ASSERT_TRUE(kt::pumpUntil([&] { return heldByDemo(coupon["fid"]); })) << "the server keeps the order";
}

TEST_F(OfferOrder, CouponFormShowsTheServersRefusalAndKeepsWhatWasTyped)
{
    const Value coupon = couponToBuy();
    ASSERT_TRUE(coupon.isDictionary());
    auto form = openCouponForm(coupon);
    fill(form.get(), "", "13812345678", "11010519491231002X");
    ASSERT_TRUE(kt::tap(form->btn_buyNow));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请输入姓名")));
    EXPECT_EQ(form->userIdCode->text(), "11010519491231002X");
    EXPECT_TRUE(form->btn_buyNow->isEnabled());

    ASSERT_TRUE(statusGone());
    server().injectFault("user/mycoupon/favour", Fault::EchoMismatch);
    fill(form.get(), "张三", "13812345678", "11010519491231002X");
    ASSERT_TRUE(kt::tap(form->btn_buyNow));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("绑定失败")));
}

// Each field the keyboard would cover comes into view above it, the form itself staying in place;
// when the keyboard goes, so does the room it made.
TEST_F(OfferOrder, CouponFormFieldsShowAboveTheKeyboard)
{
    const Value coupon = couponToBuy();
    ASSERT_TRUE(coupon.isDictionary());
    auto form = openCouponForm(coupon);
    const double top = form->view()->frame().y();
    for (kit::TextField* field : {form->userName, form->phoneNumber, form->userIdCode}) {
        ASSERT_TRUE(field->becomeFirstResponder());
        kt::settle();
        const QRectF onScreen = field->convertRectToView(field->bounds(), nullptr);
        EXPECT_GE(onScreen.top(), AppStyle::Metric::navigationBarBottom) << field->placeholder().toStdString();
        EXPECT_LE(onScreen.bottom(), kit::Keyboard::frame().top()) << field->placeholder().toStdString();
        EXPECT_EQ(form->view()->frame().y(), top);
    }
    kt::screenshot(window.get(), QStringLiteral("offer_coupon_form_keyboard"));
    ASSERT_TRUE(kit::Keyboard::endEditing(nullptr, true));
    EXPECT_EQ(form->mainScrollView->contentInset().bottom, 0);
}

// The mobile field holds a mobile number and no more; while the phone pad is up, the field, the
// certificate number under it and the buy button stay in sight above it; a tap on the form beside
// the fields puts the pad away.
TEST_F(OfferOrder, CouponFormPhoneFieldTakesANumberAndThePadLeavesTheButtonInSight)
{
    const Value coupon = couponToBuy();
    ASSERT_TRUE(coupon.isDictionary());
    auto form = openCouponForm(coupon);
    ASSERT_TRUE(kt::tap(form->phoneNumber));
    ASSERT_TRUE(form->phoneNumber->isFirstResponder());
    EXPECT_EQ(form->phoneNumber->keyboardType(), kit::KeyboardType::PhonePad);
    kt::typeText(form->phoneNumber, QStringLiteral("1381234567890123456789012345"));
    EXPECT_EQ(form->phoneNumber->text(), QStringLiteral("13812345678"));
    kt::settle();
    const auto onScreen = [](kit::View* view) { return view->convertRectToView(view->bounds(), nullptr); };
    const std::initializer_list<kit::View*> inSight = {form->phoneNumber, form->userIdCode, form->btn_buyNow};
    for (kit::View* shown : inSight) {
        EXPECT_GE(onScreen(shown).top(), AppStyle::Metric::navigationBarBottom);
        EXPECT_LE(onScreen(shown).bottom(), kit::Keyboard::frame().top());
    }
    shoot("offer_coupon_form_phone_pad");

    // The certificate type's caption, beside the fields.
    ASSERT_TRUE(kt::tapAt(form->btn_type->superview(), QPointF(20, 22)));
    kt::settle();
    EXPECT_FALSE(form->phoneNumber->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(form->mainScrollView->contentInset().bottom, 0);
    EXPECT_EQ(requestCount("mycoupon/favour"), 0);

    // A number pasted past the limit is refused whole; within it, it is kept.
    using Model = CouponsToBuyControllerModel;
    EXPECT_FALSE(Model::acceptsMobileEdit(0, 0, 12));
    EXPECT_TRUE(Model::acceptsMobileEdit(0, 0, 11));
    EXPECT_TRUE(Model::acceptsMobileEdit(11, 3, 3));
    EXPECT_FALSE(Model::acceptsMobileEdit(11, 0, 1));
    EXPECT_TRUE(Model::acceptsMobileEdit(28, 1, 0)) << "a number set too long can still be cut down";
}

TEST_F(OfferOrder, FlashSaleFormSendsTheChoicesAndTheServerReadsItsSexCoding)
{
    const Value sale = firstWhere(
        offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() == 2 && !s["issold"].boolValue(); });
    ASSERT_TRUE(sale.isDictionary()) << "the seed has a running flash sale";
    auto form = std::make_shared<SecondKillDetailViewController>();
    form->setDetailsData(sale);
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->getDetails().count() > 0; }));
    ASSERT_TRUE(statusGone());
    const Value d = form->getDetails();
    EXPECT_EQ(form->_label_houseName->text(), d["hname"].toString());
    // The former price a square metre, to the cent.
    EXPECT_TRUE(form->_label_buildSizePrice->text().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$"))));
    EXPECT_NEAR(form->_label_buildSizePrice->text().toDouble(), d["oldprice"].doubleValue() / d["area"].doubleValue(),
                0.0051);
    // Each figure says what it counts in, on its own row beside it.
    for (const auto& [figure, unit] :
         {std::pair{form->_label_buildSize, "㎡"}, std::pair{form->_label_indoorSize, "㎡"},
          std::pair{form->_label_buildSizePrice, "元/㎡"}, std::pair{form->_label_price, "元"},
          std::pair{form->_label_secondKillPrice, "元"}, std::pair{form->_label_totalPrice, "元"}}) {
        QStringList besides;
        for (kit::Label* label : figure->parentWidget()->findChildren<kit::Label*>(Qt::FindDirectChildrenOnly)) {
            if (label != figure && label->frame().left() > figure->frame().right() - 1)
                besides << label->text();
        }
        EXPECT_EQ(besides, QStringList{QString::fromUtf8(unit)}) << figure->text().toStdString();
    }
    shoot("offer_flash_sale_form");

    // Unticked rules: no next step.
    ASSERT_TRUE(tapScrolled(form->_btn_choose));
    EXPECT_FALSE(form->_btn_next->isEnabled());
    ASSERT_TRUE(tapScrolled(form->_btn_choose));

    form->_txt_buyPerson->setText(QStringLiteral("李四"));
    form->_txt_tel->setText(QStringLiteral("13912345678"));
    form->_txt_cardNum->setText(QStringLiteral("E7654321"));
    form->_txt_address->setText(QStringLiteral("成都市高新区天府大道100号"));
    ASSERT_TRUE(tapScrolled(form->typeButtons.at(1)));
    // The sex switch starts on, female; each flip a finger makes changes the sex sent.
    EXPECT_TRUE(form->sexSwitch->isOn());
    EXPECT_EQ(form->sex(), 0);
    ASSERT_TRUE(tapScrolled(form->sexSwitch));
    EXPECT_FALSE(form->sexSwitch->isOn());
    EXPECT_EQ(form->sex(), 1);
    ASSERT_TRUE(tapScrolled(form->sexSwitch));
    EXPECT_TRUE(form->sexSwitch->isOn());
    EXPECT_EQ(form->sex(), 0) << "twice is female again";
    form->sexSwitch->setOn(false);
    EXPECT_EQ(form->sex(), 0) << "a change made from code is no choice of the buyer";
    form->sexSwitch->setOn(true);
    ASSERT_TRUE(tapScrolled(form->sexSwitch));
    kt::settle();
    EXPECT_EQ(form->sexSwitch->offLab()->text(), QStringLiteral("男"));
    shoot("offer_flash_sale_form_male");
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    const Value sent = waitForRequest("mycoupon/skill");
    EXPECT_EQ(sent["params"]["ctype"].toString(), "2");
    EXPECT_EQ(sent["params"]["sex"].toString(), "1");
    EXPECT_EQ(sent["params"]["paytype"].toString(), "1");
    EXPECT_EQ(sent["params"]["wid"].toString(), "2801");
    kt::settleRequests();

    // The order keeps the buyer as a man in the coding of the other forms (1 male, 2 female).
    ASSERT_TRUE(
        kt::pumpUntil([&] { return form->navigationController() == nullptr || requestCount("mycoupon/skill") == 1; }));
    SQLite::Database db((server().dataDirectory() + QStringLiteral("/quvan.db")).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement order(
        db, "SELECT sex, ctype, buyer FROM orders WHERE type = 4 AND offerid = ? ORDER BY orderid DESC");
    order.bind(1, static_cast<int64_t>(sale["id"].toString().toLongLong()));
    ASSERT_TRUE(order.executeStep());
    EXPECT_EQ(order.getColumn(0).getInt(), 1);
    EXPECT_EQ(order.getColumn(1).getInt(), 2);
    EXPECT_EQ(QString::fromStdString(order.getColumn(2).getString()), QStringLiteral("李四"));
}

// The buyer's fields start from the signed-in buyer as the room form's do; the phone takes the
// phone pad; the return key and a tap on the form outside the field end the editing.
TEST_F(OfferOrder, FlashSaleFormStartsFromTheBuyerAndPutsTheKeyboardAway)
{
    const Value sale = firstWhere(
        offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() == 2 && !s["issold"].boolValue(); });
    ASSERT_TRUE(sale.isDictionary());
    auto form = std::make_shared<SecondKillDetailViewController>();
    form->setDetailsData(sale);
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->getDetails().count() > 0; }));
    ASSERT_TRUE(statusGone());

    const Value login = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    for (const auto& [field, key] :
         {std::pair{form->_txt_buyPerson, "realname"}, std::pair{form->_txt_tel, "tel"},
          std::pair{form->_txt_cardNum, "idnumber"}, std::pair{form->_txt_address, "address"}}) {
        EXPECT_FALSE(login[QString::fromLatin1(key)].toString().isEmpty()) << key;
        EXPECT_EQ(field->text(), login[QString::fromLatin1(key)].toString()) << key;
    }

    // 电话: the phone pad, digits and no letters.
    ASSERT_TRUE(tapScrolled(form->_txt_tel));
    ASSERT_TRUE(form->_txt_tel->isFirstResponder());
    EXPECT_EQ(form->_txt_tel->keyboardType(), kit::KeyboardType::PhonePad);
    EXPECT_TRUE(kit::Keyboard::key(QStringLiteral("1")).has_value());
    EXPECT_FALSE(kit::Keyboard::key(QStringLiteral("q")).has_value());
    shoot("offer_flash_sale_form_phone_pad");

    // The return key ends the editing.
    ASSERT_TRUE(tapScrolled(form->_txt_buyPerson));
    ASSERT_TRUE(form->_txt_buyPerson->isFirstResponder());
    const auto done = kit::Keyboard::key(QStringLiteral("完成"));
    ASSERT_TRUE(done.has_value());
    kit::Keyboard::pressKey(*done);
    EXPECT_FALSE(form->_txt_buyPerson->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());

    // A tap on the form outside the field ends it too, and nothing else happens.
    ASSERT_TRUE(tapScrolled(form->_txt_address));
    ASSERT_TRUE(form->_txt_address->isFirstResponder());
    ASSERT_TRUE(tapScrolled(form->_label_houseName));
    EXPECT_FALSE(form->_txt_address->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
    EXPECT_EQ(requestCount("mycoupon/skill"), 0);
}

// The flash-sale form leaves the buyer's name to the server: its refusal of a name that is none
// shows in the server's words, the form keeps what was typed and nothing is ordered; put right,
// the same form orders.
TEST_F(OfferOrder, FlashSaleFormShowsTheServersRefusalOfANameAndKeepsWhatWasTyped)
{
    const Value sale = firstWhere(
        offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() == 2 && !s["issold"].boolValue(); });
    ASSERT_TRUE(sale.isDictionary());
    const qint64 saleId = sale["id"].toString().toLongLong();
    auto form = std::make_shared<SecondKillDetailViewController>();
    form->setDetailsData(sale);
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->getDetails().count() > 0; }));
    ASSERT_TRUE(statusGone());

    const QString name = QStringLiteral("邓伟\U0001F600");
    form->_txt_buyPerson->setText(name);
    form->_txt_tel->setText(QStringLiteral("13912345678"));
    form->_txt_cardNum->setText(QStringLiteral("11010519491231002X"));
    form->_txt_address->setText(QStringLiteral("成都市高新区天府大道100号"));
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("姓名只能包含文字、空格和间隔号")));
    shoot(QStringLiteral("offer_flash_sale_form_name_refused"));
    EXPECT_EQ(requestCount("mycoupon/skill"), 1);
    EXPECT_EQ(form->_txt_buyPerson->text(), name);
    EXPECT_EQ(form->_txt_cardNum->text(), QStringLiteral("11010519491231002X"));
    EXPECT_EQ(form->_txt_address->text(), QStringLiteral("成都市高新区天府大道100号"));
    EXPECT_EQ(navigation->topViewController(), form.get());
    EXPECT_TRUE(form->_btn_next->isEnabled());
    EXPECT_EQ(serverCount("SELECT count(*) FROM orders WHERE type = 4 AND offerid = ?", saleId), 0);

    ASSERT_TRUE(statusGone());
    form->_txt_buyPerson->setText(QStringLiteral("阿卜杜拉·买买提"));
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    ASSERT_TRUE(kt::pumpUntil([&] {
        return serverCount("SELECT count(*) FROM orders WHERE type = 4 AND offerid = ? AND buyer = '阿卜杜拉·买买提'",
                           saleId) == 1;
    }));
    kt::settleRequests();
}

TEST_F(OfferOrder, AFailedFlashSaleDetailLeavesTheFormUsable)
{
    const Value sale = firstWhere(offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() != 0; });
    ASSERT_TRUE(sale.isDictionary());
    server().injectFault("seckill/show", Fault::NotJson);
    auto form = std::make_shared<SecondKillDetailViewController>();
    form->setDetailsData(sale);
    push(form);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请求超时")));
    EXPECT_EQ(form->_label_buildSizePrice->text(), QString()) << "nothing shown, and no inf or nan";
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(tapScrolled(form->_btn_rules));
    kt::settle();
    auto* rules = top<TheRulesViewController>(navigation);
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->url().endsWith("app/html/buy-rule.html"));
}

}  // namespace
// A tap anywhere on a field's row begins editing in that field: on its caption, beside its
// placeholder, at the row's right end and near its top and bottom edges.
TEST_F(OfferOrder, CouponFormFieldsTakeATapAnywhereOnTheirRow)
{
    const Value coupon = couponToBuy();
    ASSERT_TRUE(coupon.isDictionary());
    auto form = openCouponForm(coupon);
    for (kit::TextField* field : {form->userName, form->phoneNumber, form->userIdCode}) {
        kit::View* row = field->superview();
        ASSERT_TRUE(row);
        const double w = row->frame().width(), h = row->frame().height();
        const QPointF points[] = {{20, h / 2}, {w - 4, h / 2}, {w / 2 + 60, 3}, {w - 40, h - 3}};
        for (const QPointF& p : points) {
            ASSERT_TRUE(kit::Keyboard::endEditing(nullptr, true));
            kt::settle();
            ASSERT_TRUE(kt::tapAt(row, p));
            kt::settle();
            EXPECT_TRUE(field->isFirstResponder())
                << field->placeholder().toStdString() << " at " << p.x() << "," << p.y();
        }
    }
    kt::typeText(form->userIdCode, QStringLiteral("110105"));
    EXPECT_EQ(form->userIdCode->text(), QStringLiteral("110105"));
    const QRectF text = form->userIdCode->convertRectToView(form->userIdCode->textRect(), nullptr);
    const QRectF caption = form->userIdCode->superview()->convertRectToView(QRectF(10, 0, 80, 44), nullptr);
    EXPECT_GE(text.left(), caption.right()) << "the text starts right of the caption";
    kt::screenshot(window.get(), QStringLiteral("offer_coupon_form_row_tapped"));
    ASSERT_TRUE(kit::Keyboard::endEditing(nullptr, true));
}

}  // namespace offertest
