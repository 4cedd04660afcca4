// The rules of the viewing car and the viewing bus without their screens: the mobile pattern,
// the sign-up checks (who may sign up, and for how many), the booking form's checks and request,
// and what a trip's rows show.
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Tools/FreeCarViewControllerModel.h"
#include "Tools/ViewingBusSignUp.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/foundation/SettingsFile.h"

#include <gtest/gtest.h>

using kit::Value;
using Car = FreeCarViewControllerModel;
using SignUp = ViewingBusSignUp;
using Trip = ViewingBusTrip;

namespace {

// Builds the least a trip needs for the capacity checks: the places in all and the places taken.
// trip(30, 28) therefore has two left. Both go in as integers; text and null are tried separately
// below.
Value trip(int maxnumber, int number)
{
    // The second figure counts places already taken, not places free, so swapping the arguments
    // would turn two places left into none.
    return Value::dictionary({{"castid", "3"}, {"maxnumber", maxnumber}, {"number", number}});
}

// The starting point for the booking checks: a case changes what it needs in a fresh copy, so a
// refusal can be traced to that change. The values go in by position as mobile, name, building,
// start and date chosen. The first four are all texts, so reordering those members would still
// compile and quietly put them in the wrong fields.
Car::Fields goodBooking()
{
    return Car::Fields{"13812345678", QStringLiteral("王"), QStringLiteral("锦城华府"), QStringLiteral("天府大道100号"),
                       true};
}

}  // namespace

// The pattern must match the whole text: ten digits, twelve digits, a trailing letter and a
// leading blank all fail. Callers that want to forgive blanks have to strip them first.
TEST(BusRules, MobileNumbersOfTheThreeRangesPassAndNothingElse)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"13812345678", true},
        {"15012345678", true},
        {"15912345678", true},
        {"18012345678", true},
        {"18912345678", true},
        // The comma the old pattern let through in the 18 and 15 ranges.
        {"18,12345678", false},
        {"15,12345678", false},
        {"15412345678", false},  // 154 is not a range
        {"12012345678", false},
        {"17012345678", false},
        {"1381234567", false},
        {"138123456789", false},
        {"1381234567a", false},
        {" 13812345678", false},
        {"", false},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed text tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(SignUp::isValidateMobile(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// This check is stricter about blanks than the detail form and the application: a blank inside the
// name is refused here, while both of those accept 王 磊. On the other hand Wang1 passes, although
// nameProblem refuses it, so the two checks cannot stand in for one another.
TEST(BusRules, TheInlineSignUpNeedsAPlainNameAPhoneAndAtLeastOnePerson)
{
    // A refused row has one bad field, which ties the message to that field. The null character
    // sits between two good ones, so a check that stopped at a terminator would see only 张 and let
    // the name through.
    const struct {
        QString name;
        QString tel;
        QString number;
        QString problem;
    } cases[] = {
        {"", "13812345678", "2", SignUp::kNoNameText},
        {QStringLiteral("王 磊"), "13812345678", "2", SignUp::kBadNameText},
        {QStringLiteral("王_磊"), "13812345678", "2", SignUp::kBadNameText},
        {QStringLiteral("张") + QChar(0) + QStringLiteral("三"), "13812345678", "2", SignUp::kBadNameText},
        {QStringLiteral("王磊"), "", "2", SignUp::kNoPhoneText},
        {QStringLiteral("王磊"), "18,12345678", "2", SignUp::kBadPhoneText},
        // Nobody is no sign-up: an empty or zero head count is refused.
        {QStringLiteral("王磊"), "13812345678", "", SignUp::kNoHeadCountText},
        {QStringLiteral("王磊"), "13812345678", "0", SignUp::kNoHeadCountText},
        {QStringLiteral("Wang1"), "13812345678", "1", QString()},
    };
    // QString() stands for no problem. Qt treats a null and an empty string as equal, so the check
    // may return either.
    for (const auto& c : cases)
        EXPECT_EQ(SignUp::inlineProblem(c.name, c.tel, c.number), c.problem)
            << c.name.toStdString() << " " << c.number.toStdString();
}

// Capacity is judged in two wordings: capacityMessage gives the text of the inline form's alert,
// and detailProblem gives the detail form's own sentence. Both must draw the line at the same
// count.
TEST(BusRules, CapacityIsThePlacesLeft)
{
    // 30 places, 28 taken: two more fit, three do not, and the alert names what is left.
    EXPECT_TRUE(SignUp::capacityMessage("2", trip(30, 28)).isEmpty());
    // 30 less 28 leaves 2, and 3 is more than 2. The message names the places left, not the size
    // of the trip.
    EXPECT_EQ(SignUp::capacityMessage("3", trip(30, 28)), QStringLiteral("最大报名人数为2"));
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊"), "13812345678", "2", trip(30, 28)), QString());
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊"), "13812345678", "3", trip(30, 28)),
              QStringLiteral("报名人数限制在2人"));
    // A full trip takes nobody, and a count past the limit reads as no room rather than a negative.
    EXPECT_EQ(SignUp::capacityMessage("1", trip(30, 30)), QStringLiteral("最大报名人数为0"));
    // 30 less 35 would be -5, which is raised to 0 so that no message can offer a negative number
    // of places.
    EXPECT_EQ(Trip::remainingPlaces(trip(30, 35)), 0);
    // The reply's figures may come as text, and a null count means nobody has signed up yet: 40
    // less nothing is 40.
    EXPECT_EQ(Trip::remainingPlaces(Value::dictionary({{"maxnumber", "40"}, {"number", Value::null()}})), 40);
}

TEST(BusRules, TheDetailSignUpRefusesSpecialCharactersAfterThePhone)
{
    // Thirty free places keep the capacity check out of the way, so the results below come from
    // the name, the phone or the head count.
    const Value room = trip(30, 0);
    // Both the name and the phone are wrong here. The missing phone is told first, which fixes the
    // order of the two checks.
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王#"), "", "1", room), SignUp::kNoPhoneText);
    // The full-width bracket and the euro sign lie outside ASCII, so a check limited to ASCII
    // punctuation would fail this loop.
    for (const QString& name : {QStringLiteral("王_"), QStringLiteral("王$"), QStringLiteral("王#"),
                                QStringLiteral("王（"), QStringLiteral("王€")})
        EXPECT_EQ(SignUp::detailProblem(name, "13812345678", "1", room), SignUp::kSpecialCharacterText)
            << name.toStdString();
    // A blank between characters is part of a name here, but a name of nothing but blanks counts
    // as missing, as the next case shows.
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王 磊"), "13812345678", "1", room), QString());
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("   "), "13812345678", "1", room), SignUp::kNoNameText);
    // An empty head count gets its own message rather than being read as zero people who would
    // fit.
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊"), "13812345678", "", room), SignUp::kNoHeadCountText);
    // A control character, which the server refuses too.
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("张") + QChar(0) + QStringLiteral("三"), "13812345678", "1", room),
              SignUp::kUnreadableNameText);
}

// The application takes neither a head count nor a trip, so the name and the phone are all it can
// judge.
TEST(BusRules, TheApplicationJudgesTheNameWithoutItsBlanks)
{
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral("   "), "13812345678"), SignUp::kNoNameText);
    // Blanks around the name and inside it are both accepted.
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral(" 王 磊 "), "13812345678"), QString());
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral("王磊"), "15412345678"), SignUp::kBadPhoneText);
    // A tab does not pass as a blank: it is a control character, and gets the unreadable-name
    // message instead of being stripped or ignored.
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral("王\t磊"), "13812345678"), SignUp::kUnreadableNameText);
}

// A name that is no person's name is told in the server's words once a form's own checks have
// passed, so those keep their order; an empty name is the forms' own to tell.
TEST(BusRules, ANameThatIsNoNameIsToldAfterEveryOtherCheck)
{
    // The sentence is spelled out here instead of being taken from the class, so a change of
    // wording in the class shows up as a failure.
    const QString notAName = QStringLiteral("姓名只能包含文字、空格和间隔号");
    const QString tel = QStringLiteral("13812345678");
    // The digit is what spoils this name, since the message allows letters, blanks and the middle
    // dot.
    EXPECT_EQ(SignUp::nameProblem(QStringLiteral("Wang1")), notAName);
    // The emoji lies outside the basic plane and takes two UTF-16 units in a QString, so a check
    // that looks at single units has to cope with surrogates.
    EXPECT_EQ(SignUp::nameProblem(QStringLiteral("邓伟\U0001F600")), notAName);
    EXPECT_EQ(SignUp::nameProblem(QStringLiteral(" 阿卜杜拉·买买提 ")), QString());
    // Blanks alone give no problem here. A form has its own message for a missing name, and a
    // second one from this check would compete with it.
    EXPECT_EQ(SignUp::nameProblem(QStringLiteral("   ")), QString());
    // Two places are left, so one bad name can be tried with three head counts: none is told as
    // missing, 3 as too many, and 1 passes, which at last lets the name's own problem through.
    const Value room = trip(30, 28);
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊2"), tel, "", room), SignUp::kNoHeadCountText);
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊2"), tel, "3", room), QStringLiteral("报名人数限制在2人"));
    EXPECT_EQ(SignUp::detailProblem(QStringLiteral("王磊2"), tel, "1", room), notAName);
    // The phone is outside the ranges and the name holds an emoji, yet the phone is told. With a
    // good phone the same name is refused.
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral("邓伟\U0001F600"), "15412345678"), SignUp::kBadPhoneText);
    EXPECT_EQ(SignUp::applicationProblem(QStringLiteral(" 邓伟\U0001F600 "), tel), notAName);
}

TEST(BusRules, ATripsRowsReadItsFields)
{
    // The two times use different separators, a T and a blank, and both must be read. The second
    // project lacks a price, a picture and a usable position, to try the fallbacks beside a
    // complete one.
    const Value listed = Value::dictionary({
        {"gathertime", "2026-12-20T09:30:00"},
        {"time", "2026-12-21 14:05:00"},
        {"average", "0"},
        {"house",
         Value::array(
             {Value::dictionary({{"title", "A"}, {"price", 9800}, {"img", "upload/a.jpg"}, {"coord", "104.06,30.67"}}),
              Value::dictionary({{"title", "B"}, {"price", Value::null()}, {"coord", "x"}})})},
    });
    // The flag picks the field: true reads gathertime, false reads time. The two lie a day apart,
    // so mixing them up would show.
    EXPECT_EQ(Trip::tripTime(listed, true), QStringLiteral("12月20日09:30"));
    EXPECT_EQ(Trip::tripTime(listed, false), QStringLiteral("12月21日14:05"));
    // An hour without minutes is not a time to show. The result is empty rather than a guess at
    // 09:00.
    EXPECT_EQ(Trip::tripTime(Value::dictionary({{"gathertime", "2026-12-20T09"}}), true), QString());
    EXPECT_EQ(Trip::gatherDay(listed), QStringLiteral("12月20日"));
    // Although just the day is shown, a date without a time of day is refused as well.
    EXPECT_EQ(Trip::gatherDay(Value::dictionary({{"gathertime", "2026-12-20"}})), QString());
    // An average of zero means not settled yet, the same as null, and is not shown as a price of
    // 0.
    EXPECT_EQ(Trip::averageText(listed), QStringLiteral("待定"));
    EXPECT_EQ(Trip::averageText(Value::dictionary({{"average", "9800"}})), QStringLiteral("9800元/平方"));
    EXPECT_EQ(Trip::averageText(Value::dictionary({{"average", Value::null()}})), QStringLiteral("待定"));
    const Value projects = Trip::projects(listed);
    // A project's price ends in 元/平 while the trip's average ends in 元/平方, so the two texts cannot
    // share one suffix.
    EXPECT_EQ(Trip::priceText(projects.at(0)), QStringLiteral("9800元/平"));
    EXPECT_EQ(Trip::priceText(projects.at(1)), QStringLiteral("售价待定"));
    EXPECT_EQ(Trip::priceText(Value::dictionary({{"price", 0}})), QStringLiteral("售价待定"));
    // The reply holds a relative path. Comparing the end alone keeps the test independent of the
    // server root put before it.
    EXPECT_TRUE(Trip::pictureAddress(listed).endsWith(QStringLiteral("/upload/a.jpg")));
    double latitude = 0;
    double longitude = 0;
    // The coordinates mean something only if the call succeeds, so the test stops here on a
    // failure rather than comparing the zeros set above.
    ASSERT_TRUE(Trip::pinCoordinate(projects.at(0), &latitude, &longitude));
    // The text 104.06,30.67 puts the longitude first, while the out parameters take the latitude
    // first. The tolerance of 1e-5 leaves room for single precision, which is off by less than
    // 4e-6 near 104.
    EXPECT_NEAR(latitude, 30.67, 1e-5);
    EXPECT_NEAR(longitude, 104.06, 1e-5);
    EXPECT_FALSE(Trip::pinCoordinate(projects.at(1), &latitude, &longitude));
    // A trip without projects has none, and no picture.
    const Value bare = Value::dictionary({{"house", Value::null()}});
    EXPECT_EQ(Trip::projectCount(bare), 0);
    EXPECT_TRUE(Trip::pictureAddress(bare).isEmpty());
}

// One price is read in two ways. A row needs an amount above zero and otherwise says the price is
// open, while the pin's figure keeps zero and passes on text that is no amount.
TEST(BusRules, PricesReadAsAmounts)
{
    struct Case {
        Value price;
        const char* row;  // a project row's price
        const char* figure;  // the map pin's figure
    };
    // 9800.50 loses its last zero and becomes 9800.5, and the blanks around 12000 are dropped.
    // 0.00 parts the two readings: the row calls it open, the pin shows 0.
    const Case cases[] = {
        {Value(9800), "9800元/平", "9800"},
        {Value("9800.50"), "9800.5元/平", "9800.5"},
        {Value(" 12000 "), "12000元/平", "12000"},
        {Value("0.00"), "售价待定", "0"},
        // Not an amount: no price in a row; the pin shows what the reply has.
        {Value("9800元"), "售价待定", "9800元"},
        {Value::null(), "售价待定", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trip::priceText(Value::dictionary({{"price", c.price}})), QString::fromUtf8(c.row))
            << c.price.description().toStdString();
        EXPECT_EQ(Trip::priceFigure(c.price), QString::fromUtf8(c.figure)) << c.price.description().toStdString();
    }
    EXPECT_EQ(Trip::averageText(Value::dictionary({{"average", "10250.5"}})), QStringLiteral("10250.5元/平方"));
    EXPECT_EQ(Trip::averageText(Value::dictionary({{"average", "abc"}})), QStringLiteral("待定"));
}

// A refusal carries the message and also the field to be emptied. Field::None leaves the text in
// place so that it can be corrected.
TEST(BusRules, TheBookingFormsChecksComeInOrderAndClearWhatMustBeTypedAgain)
{
    // Works on a new copy for each call, so no change leaks from one case into the next.
    const auto with = [](const std::function<void(Car::Fields&)>& change) {
        Car::Fields f = goodBooking();
        change(f);
        return Car::check(f);
    };
    const QString wrongMobile = QStringLiteral("您输入的手机号码有误，请重新输入");
    // The mobile gives one message but two outcomes. 1381234567 has ten digits and 23812345678
    // does not start with 1, so the field is cleared. 15412345678 and 18,12345678 have eleven
    // characters starting with 1, so they get past that first test, fail on the range or the
    // comma, and stay.
    const struct {
        std::function<void(Car::Fields&)> change;
        QString message;
        Car::Field cleared;
    } cases[] = {
        {[](Car::Fields& f) { f.mobile.clear(); }, QStringLiteral("请输入电话"), Car::Field::None},
        {[](Car::Fields& f) { f.mobile = "1381234567"; }, wrongMobile, Car::Field::Mobile},
        {[](Car::Fields& f) { f.mobile = "23812345678"; }, wrongMobile, Car::Field::Mobile},
        {[](Car::Fields& f) { f.mobile = "15412345678"; }, wrongMobile, Car::Field::None},
        {[](Car::Fields& f) { f.mobile = "12812345678"; }, wrongMobile, Car::Field::None},
        {[](Car::Fields& f) { f.mobile = "18,12345678"; }, wrongMobile, Car::Field::None},
        {[](Car::Fields& f) { f.name = QStringLiteral("  "); }, QStringLiteral("请输入贵姓"), Car::Field::None},
        {[](Car::Fields& f) { f.name = QString(11, u'王'); }, QStringLiteral("贵姓的长度只能为1-10个字符"),
         Car::Field::Name},
        {[](Car::Fields& f) { f.dateChosen = false; }, QStringLiteral("请选择看房时间"), Car::Field::None},
        {[](Car::Fields& f) { f.building.clear(); }, QStringLiteral("请输入所看楼盘"), Car::Field::None},
        {[](Car::Fields& f) { f.building = QString(30, u'楼'); }, QStringLiteral("楼盘名称只能少于30个字，请重新输入"),
         Car::Field::Building},
        {[](Car::Fields& f) { f.start.clear(); }, QStringLiteral("请输入接送地点"), Car::Field::None},
        {[](Car::Fields& f) { f.start = QString(30, u'路'); }, QStringLiteral("接送地点只能小于30个字，请重新输入"),
         Car::Field::Start},
        // A control character, which the server refuses too, is named in the form's words and
        // left in its field to be corrected.
        {[](Car::Fields& f) { f.name = QStringLiteral("王") + QChar(0); }, QStringLiteral("贵姓含有无效字符"),
         Car::Field::None},
        {[](Car::Fields& f) { f.name = QStringLiteral("王\u200F"); }, QStringLiteral("贵姓含有无效字符"),
         Car::Field::None},
        {[](Car::Fields& f) { f.building = QStringLiteral("锦城\n华府"); }, QStringLiteral("楼盘名称含有无效字符"),
         Car::Field::None},
        {[](Car::Fields& f) { f.start = QStringLiteral("天府大道\x1b"); }, QStringLiteral("接送地点含有无效字符"),
         Car::Field::None},
    };
    for (const auto& c : cases) {
        const auto problem = with(c.change);
        // Reading through an empty optional is undefined, so a row that is wrongly accepted has to
        // end the test here.
        ASSERT_TRUE(problem.has_value()) << c.message.toStdString();
        EXPECT_EQ(problem->message, c.message);
        EXPECT_EQ(problem->cleared, c.cleared) << c.message.toStdString();
    }
    // The longest texts that pass.
    EXPECT_FALSE(with([](Car::Fields& f) {
                     // These sit right at the limits: 10 characters where 11 were refused, and 29
                     // where 30 were refused.
                     f.name = QString(10, u'王');
                     f.building = QString(29, u'楼');
                     f.start = QString(29, u'路');
                 }).has_value());
}

TEST(BusRules, ABookingCarriesTheStoredAccountOnlyWhenThereIsOne)
{
    // The settings are shared by the whole process, so an account left by an earlier test would
    // turn the anonymous case into a signed-in one.
    for (const QString& key :
         {UserDefaultKey::username, UserDefaultKey::password, UserDefaultKey::loginData, UserDefaultKey::usercod})
        kit::SettingsFile::standard().removeObjectForKey(key);
    // The flag is turned round on its way into the request: true is sent as sex "false", and false
    // further down as "true". The two numbers are sent as text with six decimals.
    const Value anonymous = Car::request(goodBooking(), true, "2026-12-20 09:30", 30.5f, 104.0f);
    EXPECT_EQ(anonymous["sex"].toString(), "false");
    EXPECT_EQ(anonymous["pointx"].toString(), "30.500000");
    EXPECT_EQ(anonymous["pointy"].toString(), "104.000000");
    EXPECT_EQ(anonymous["reservationtime"].toString(), "2026-12-20 09:30");
    EXPECT_EQ(anonymous["websitecode"].toString(), "");
    // Without an account the keys must be absent altogether; sending them with empty values would
    // fail here.
    for (const char* key : {"username", "password", "userid", "usercode"})
        EXPECT_FALSE(anonymous.contains(key)) << key;

    // The account is spread over four settings. The user id sits inside the loginData dictionary,
    // and the key spelled usercod supplies the request's usercode.
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("demo"), UserDefaultKey::username);
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("hash"), UserDefaultKey::password);
    UserDefaults::writeUserDefaultObjectValue(Value::dictionary({{"userid", 10001}}), UserDefaultKey::loginData);
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("code"), UserDefaultKey::usercod);
    const Value signedIn = Car::request(goodBooking(), false, "2026-12-20 09:30", 0, 0);
    EXPECT_EQ(signedIn["sex"].toString(), "true");
    EXPECT_EQ(signedIn["username"].toString(), "demo");
    EXPECT_EQ(signedIn["userid"].toString(), "10001");
    EXPECT_EQ(signedIn["usercode"].toString(), "code");
    // A position of zero is still sent, written out as 0.000000, rather than left out.
    EXPECT_EQ(signedIn["pointx"].toString(), "0.000000");
    // Removed again so that tests running later start without an account.
    for (const QString& key :
         {UserDefaultKey::username, UserDefaultKey::password, UserDefaultKey::loginData, UserDefaultKey::usercod})
        kit::SettingsFile::standard().removeObjectForKey(key);
}
