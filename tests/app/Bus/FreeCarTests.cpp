// The free viewing-car booking: the form located and filled, a booking the server keeps, a form
// that is refused before anything is sent, and the call to the service line.
#include "BusTestSupport.h"

#include "Map/LocationManager.h"
#include "Tools/FreeCarViewController.h"
#include "kit/foundation/Dates.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/StatusHUD.h"

#include <QLineEdit>
#include <QTest>

using namespace bustest;
using Model = FreeCarViewControllerModel;

namespace {

class FreeCar : public BusScreenTest {
protected:
    std::shared_ptr<FreeCarViewController> open()
    {
        auto form = push(std::make_shared<FreeCarViewController>());
        EXPECT_TRUE(LocationManager::shareLocationManger()->locationService()->isUpdating());
        return form;
    }

    // A fix arrives and its street fills the pick-up place.
    static void locate(FreeCarViewController* form)
    {
        LocationManager::shareLocationManger()->locationService()->deliver(kit::Location{30.6570, 104.0657, 65, 0});
        EXPECT_TRUE(kt::pumpUntil([form] { return !form->startField->text().isEmpty(); }));
    }

    static void type(kit::TextField* field, const QString& text)
    {
        ASSERT_TRUE(kt::tap(field));
        enterText(field, text);
    }

    static void chooseTime(FreeCarViewController* form)
    {
        ASSERT_TRUE(kt::tap(form->dateRow));
        kt::settle();
        ASSERT_TRUE(form->pickerViewState());
        ASSERT_TRUE(kt::tap(form->finishButton()));
        kt::settle();
    }
};

}  // namespace

TEST_F(FreeCar, IsBookedWithTheLocatedPlaceAndTheServerKeepsIt)
{
    auto form = open();
    EXPECT_EQ(navigation->topViewController()->title(), FreeCarViewController::kTitle);
    EXPECT_EQ(form->dateLabel->text(), Model::kNoDateText);
    EXPECT_EQ(form->sexLabel()->text(), QStringLiteral("女"));
    locate(form.get());
    EXPECT_NEAR(form->pointX(), 30.657, 1e-3);
    EXPECT_NEAR(form->pointY(), 104.0657, 1e-3);
    EXPECT_FALSE(form->locateBtn->isHidden());
    const QString place = form->startField->text();

    type(form->mobileField, QStringLiteral("13812345678"));
    type(form->nameField, QStringLiteral("李"));
    type(form->buildingField, QStringLiteral("锦城华府"));
    // 男: the switch off. The form moved up for the keyboard, under the navigation bar; done
    // typing, the buyer scrolls back to the switch.
    kit::Keyboard::endEditing(nullptr, true);
    form->scrollView->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(kt::tap(form->sexSwitch));
    kt::settle();
    EXPECT_EQ(form->sexLabel()->text(), QStringLiteral("男"));
    chooseTime(form.get());
    const QString time = form->dateLabel->text();
    ASSERT_TRUE(kit::dates::parse(time, Model::kDateFormat).has_value()) << time.toStdString();
    // Not before half an hour from now.
    EXPECT_GE(kit::dates::parse(time, Model::kDateFormat)->secondsSince(kit::Date::now()), 1700);
    kit::Keyboard::endEditing(nullptr, true);
    form->scrollView->setContentOffset(QPointF(0, 0));
    kit::StatusHUD::dismiss();
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "free_car_form");

    ASSERT_TRUE(kt::tap(form->commitBtn));
    const Value sent = waitForRequest(QStringLiteral("newhouse/housebus/reservationcar"));
    EXPECT_EQ(sent["sex"].toString(), "true");
    EXPECT_EQ(sent["address"].toString(), place);
    EXPECT_FALSE(sent.contains("username"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, Model::kSuccessText));
    const auto kept = apptest::serverRows(QStringLiteral(
        "SELECT tel, reservationperson, sex, reservationtime, buildingsname, address, pointx FROM car_bookings "
        "ORDER BY id DESC LIMIT 1"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["tel"].toString(), "13812345678");
    EXPECT_EQ(kept[0]["reservationperson"].toString(), QStringLiteral("李"));
    EXPECT_EQ(kept[0]["reservationtime"].toString(), time);
    EXPECT_EQ(kept[0]["buildingsname"].toString(), QStringLiteral("锦城华府"));
    EXPECT_EQ(kept[0]["address"].toString(), place);
    // Booked, the form goes a second later.
    EXPECT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
}

TEST_F(FreeCar, IsRefusedBeforeSendingAndKeepsWhatItMayKeep)
{
    auto form = open();
    // A wrong length empties the phone field; a number the pattern refuses stays to be mended.
    type(form->mobileField, QStringLiteral("1381234567"));
    ASSERT_TRUE(kt::tap(form->commitBtn));
    kit::Alert* alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("您输入的手机号码有误，请重新输入"));
    EXPECT_TRUE(form->mobileField->text().isEmpty());
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    kt::settle();
    type(form->mobileField, QStringLiteral("15412345678"));
    ASSERT_TRUE(kt::tap(form->commitBtn));
    alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(form->mobileField->text(), QStringLiteral("15412345678"));
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    kt::settle();

    // A time panel cancelled before any choice leaves no time.
    form->mobileField->setText(QStringLiteral("18912345678"));
    form->nameField->setText(QStringLiteral("李"));
    ASSERT_TRUE(kt::tap(form->dateRow));
    kt::settle();
    EXPECT_FALSE(form->pickerView()->isHidden());
    EXPECT_EQ(form->pickerView()->frame().bottom(), kit::Window::screenSize().height());
    EXPECT_EQ(form->datePicker()->minimumDate(), std::optional<kit::Date>(form->currentDate()));
    kt::screenshot(window.get(), "free_car_time");
    ASSERT_TRUE(kt::tap(form->cancelButton()));
    kt::settle();
    EXPECT_FALSE(form->pickerViewState());
    EXPECT_EQ(form->dateLabel->text(), Model::kNoDateText);
    ASSERT_TRUE(kt::tap(form->commitBtn));
    alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), Model::kNoDateText);
    kt::screenshot(window.get(), "free_car_refused");
    EXPECT_EQ(requestCount(QStringLiteral("reservationcar")), 0);
}

TEST_F(FreeCar, ARefusedOrFailedBookingLeavesTheFormFilled)
{
    auto form = open();
    form->mobileField->setText(QStringLiteral("13812345678"));
    form->nameField->setText(QStringLiteral("李"));
    form->buildingField->setText(QStringLiteral("锦城华府"));
    form->startField->setText(QStringLiteral("天府大道"));
    chooseTime(form.get());
    server().injectFault(QStringLiteral("newhouse/housebus/reservationcar"), kt::SampleServer::Fault::ResultFalse);
    ASSERT_TRUE(kt::tap(form->commitBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, Model::kRefusedText));
    EXPECT_TRUE(isTop(form.get()));
    EXPECT_EQ(form->startField->text(), QStringLiteral("天府大道"));

    // The busy overlay has gone before the next try.
    ASSERT_TRUE(kt::pumpUntil([&] { return kit::AttachedHUD::allHUDsForView(form->view()).empty(); }));
    serverDown();
    ASSERT_TRUE(kt::tap(form->commitBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, Model::kTransportText));
    EXPECT_TRUE(isTop(form.get()));
}

TEST_F(FreeCar, CallsTheServiceLineWithItsExtensionOnlyWhenConfirmed)
{
    auto form = open();
    ASSERT_TRUE(kt::tap(form->callBtn));
    kit::Alert* alert = alertShown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), Model::callMessage());
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));  // 取消
    kt::settle();
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    ASSERT_TRUE(kt::tap(form->callBtn));
    alert = alertShown();
    ASSERT_NE(alert, nullptr);
    kt::screenshot(window.get(), "free_car_call");
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));  // 确定
    kt::settle();
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), Model::callAddress());
}

// The return key walks the fields in order and the last one puts the keyboard away; a tap on the
// form outside the field being edited puts it away too. The phone takes the phone pad.
TEST_F(FreeCar, TheKeyboardMovesOnAndATapOnTheFormPutsItAway)
{
    auto form = open();
    ASSERT_TRUE(kt::tap(form->mobileField));
    EXPECT_EQ(form->mobileField->keyboardType(), kit::KeyboardType::PhonePad);
    EXPECT_TRUE(kit::Keyboard::key(QStringLiteral("1")).has_value());
    EXPECT_TRUE(kit::Keyboard::key(QStringLiteral("+")).has_value()) << "the phone pad's own key";
    EXPECT_FALSE(kit::Keyboard::key(QStringLiteral("q")).has_value()) << "no letters for a phone number";
    kt::screenshot(window.get(), "free_car_phone_pad");
    ASSERT_TRUE(form->mobileField->becomeFirstResponder());
    QTest::keyClick(form->mobileField->editor(), Qt::Key_Return);
    EXPECT_TRUE(form->nameField->isFirstResponder());
    for (kit::TextField* next : {form->buildingField.data(), form->startField.data()}) {
        const auto key = kit::Keyboard::key(QStringLiteral("下一项"));
        ASSERT_TRUE(key.has_value());
        kit::Keyboard::pressKey(*key);
        EXPECT_TRUE(next->isFirstResponder()) << next->placeholder().toStdString();
    }
    const auto done = kit::Keyboard::key(QStringLiteral("完成"));
    ASSERT_TRUE(done.has_value());
    kit::Keyboard::pressKey(*done);
    EXPECT_FALSE(kit::Keyboard::isVisible());
    kt::settle();
    EXPECT_EQ(form->scrollView->contentOffset().y(), 0);

    // A tap on the panel's ground (the caption of the project row) ends the editing.
    ASSERT_TRUE(kt::tap(form->nameField));
    ASSERT_TRUE(form->nameField->isFirstResponder());
    ASSERT_TRUE(kt::tapAt(form->overlayView, QPointF(30, 44 * 3 + 22)));
    EXPECT_FALSE(form->nameField->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
}

// 定位 shows its spinner in the button's place at once, until the street arrives.
TEST_F(FreeCar, LocatingShowsItsProgressFromTheTap)
{
    auto form = open();
    locate(form.get());
    EXPECT_FALSE(form->locateBtn->isHidden());
    EXPECT_TRUE(form->locationView->isHidden());
    form->startField->setText(QString());

    ASSERT_TRUE(kt::tap(form->locateBtn));
    EXPECT_TRUE(form->locateBtn->isHidden());
    EXPECT_FALSE(form->locationView->isHidden());
    kit::StatusHUD::dismiss();
    kt::screenshot(window.get(), "free_car_locating");

    locate(form.get());
    EXPECT_FALSE(form->locateBtn->isHidden());
    EXPECT_TRUE(form->locationView->isHidden());

    // A failure takes the spinner away as well.
    ASSERT_TRUE(kt::tap(form->locateBtn));
    EXPECT_FALSE(form->locationView->isHidden());
    form->locationError(QStringLiteral("no fix"));
    EXPECT_FALSE(form->locateBtn->isHidden());
    EXPECT_TRUE(form->locationView->isHidden());
}
