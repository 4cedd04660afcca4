// Profile editing against the sample server: an edit saved is stored and shown on the my tab,
// a failed or refused save keeps the edits and stores nothing, "取消" drops them; and the
// working copy's rules (nickname length, identity-card numbers, empty prompts, the sex switch).
#include "MyPagesTestSupport.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "User/MyPages/MyHeadTableViewCell.h"
#include "User/MyPages/SettingPersonalInfoModel.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "kit/ui/BarButtonItem.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace mypagestest;

namespace {

// Drives the profile screen the way a user does, through its rows, prompts and bar buttons, on the
// stack ScreenTest builds. That stack's root is the my tab, so a screen that has closed itself is
// recognised by myTab being on top again.
class Profile : public ScreenTest {
protected:
    // Sign in before calling this: the tests compare what the screen shows with the login data of
    // that sign-in.
    std::shared_ptr<SettingPersonalInfoViewController> open()
    {
        return push(std::make_shared<SettingPersonalInfoViewController>());
    }

    // `right` picks the button that saves, otherwise the one that cancels. The answer is null when
    // the item is absent or its custom view is not a kit::Button.
    static kit::Button* barButton(SettingPersonalInfoViewController& screen, bool right)
    {
        const auto item =
            right ? screen.navigationItem().rightBarButtonItem() : screen.navigationItem().leftBarButtonItem();
        return item ? qobject_cast<kit::Button*>(item->customView()) : nullptr;
    }

    // Taps a row with a prompt, types `text` and confirms.
    bool editRow(SettingPersonalInfoViewController& screen, int row, int section, const QString& text)
    {
        // Button 1 confirms and button 0 cancels. True only means that the confirm button was
        // tapped; whether the text was accepted has to be read from the HUD or the row. An empty
        // `text` is not typed, so the field is confirmed as the prompt opened it.
        return tapRow(screen.mainTable, row, section) && answerAlert(alertShown(), text, 1);
    }

    QString detailOf(SettingPersonalInfoViewController& screen, int row, int section)
    {
        // cellAt scrolls the row into view first, so rows further down can be read too. The marker
        // text keeps a missing row distinct from a row whose detail is empty.
        kit::TableViewCell* cell = cellAt<kit::TableViewCell>(screen.mainTable, row, section);
        return cell ? cell->detailTextLabel()->text() : QStringLiteral("<no row>");
    }
};

}  // namespace

TEST_F(Profile, SavedEditIsStoredAndShownOnTheTab)
{
    const Value data = signIn(QStringLiteral("buyer01"));
    myTab->viewWillAppear(false);
    auto screen = open();
    EXPECT_EQ(detailOf(*screen, 0, 0), data["nickname"].toString());
    EXPECT_EQ(detailOf(*screen, 0, 2), data["tel"].toString());
    ASSERT_TRUE(screen->sexSwitch);
    EXPECT_TRUE(screen->sexSwitch->isOn()) << "李娜 is stored as female (0)";
    kt::screenshot(window.get(), "profile_editing");

    ASSERT_TRUE(editRow(*screen, 0, 0, QStringLiteral("Nana")));
    kit::Alert* prompt = nullptr;
    // Opened step by step instead of through editRow, so that the prompt's title and tag can be
    // checked before it is answered.
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 3));
    prompt = alertShown();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "通讯地址设置");
    EXPECT_EQ(prompt->tag(), SettingPersonalInfoModel::kAddressTag);
    ASSERT_TRUE(answerAlert(prompt, QStringLiteral("Tianfu Avenue 88"), 1));
    // The stored sex is 0, shown as on; one flip makes it 1, the value expected in the request and
    // in the stored account below.
    ASSERT_TRUE(kt::tap(screen->sexSwitch));
    kt::settle();
    EXPECT_EQ(detailOf(*screen, 0, 0), "Nana");
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["nickname"], data["nickname"])
        << "nothing is stored before the save";

    ASSERT_TRUE(kt::tap(barButton(*screen, true)));
    const Value sent = waitForRequest(QStringLiteral("user/update"));
    EXPECT_EQ(sent["nickname"].toString(), "Nana");
    EXPECT_EQ(sent["address"].toString(), "Tianfu Avenue 88");
    EXPECT_EQ(sent["sex"].toString(), "1");
    // The login data's `tel` travels under the key `phonenum`. This field and the real name were
    // not edited, so the request has to carry them along with the changes.
    EXPECT_EQ(sent["phonenum"].toString(), data["tel"].toString());
    EXPECT_EQ(sent["realname"].toString(), data["realname"].toString());
    // A successful save closes the screen by itself; the stored account is read only after that.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "个人信息已保存"));
    const Value stored = loginData();
    EXPECT_EQ(stored["nickname"].toString(), "Nana");
    EXPECT_EQ(stored["sex"].intValue(), 1);
    EXPECT_EQ(stored["userid"], data["userid"]) << "the rest of the login data stays";

    // The tab shows the new nickname, and the server keeps it.
    myTab->viewWillAppear(false);
    kt::settle();
    auto* head = cellAt<MyHeadTableViewCell>(myTab->itemTableView, 0, 0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->label_name->text(), "Nana");
    // A fresh sign-in answers with the server's own data, so this proves the edit was kept there
    // and not just in the local login data.
    const Value again = signIn(QStringLiteral("buyer01"));
    EXPECT_EQ(again["nickname"].toString(), "Nana");
    EXPECT_EQ(again["address"].toString(), "Tianfu Avenue 88");
}

TEST_F(Profile, FailedOrRefusedSaveKeepsTheEditsAndStoresNothing)
{
    const Value data = signIn(QStringLiteral("demo"));
    auto screen = open();
    // Row 1 of section 0 is the real name, the only field edited here.
    ASSERT_TRUE(editRow(*screen, 1, 0, QStringLiteral("Wei")));

    server().injectFault(QStringLiteral("user/update"), Fault::Status500);
    ASSERT_TRUE(kt::tap(barButton(*screen, true)));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, SettingPersonalInfoViewController::kFailureText));
    EXPECT_EQ(navigation->topViewController(), screen.get());

    // Unlike the status 500, which gives the screen's fixed failure text, a refusal shows the
    // server's own message. The edit is not typed again, so it has to survive both attempts.
    server().injectFault(QStringLiteral("user/update"), Fault::ResultFalse, 1, 0, QStringLiteral("姓名不能超过20个字"));
    ASSERT_TRUE(kt::tap(barButton(*screen, true)));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "姓名不能超过20个字"));
    EXPECT_EQ(detailOf(*screen, 1, 0), "Wei");
    EXPECT_EQ(loginData()["realname"], data["realname"]);

    // "取消" leaves without storing the edit.
    ASSERT_TRUE(kt::tap(barButton(*screen, false)));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    EXPECT_EQ(loginData()["realname"], data["realname"]);
}

TEST_F(Profile, PromptChecksKeepBadInputOut)
{
    signIn(QStringLiteral("demo"));
    auto screen = open();
    const QString before = detailOf(*screen, 0, 0);
    // One character over the limit of 30.
    ASSERT_TRUE(editRow(*screen, 0, 0, QString(31, QLatin1Char('a'))));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "不能超过30个字符"));
    // Sixteen digits: the accepted lengths are 15 and 18.
    ASSERT_TRUE(editRow(*screen, 1, 2, QStringLiteral("1234567890123456")));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "身份证号码格式错误"));
    // "取消" after typing changes nothing either.
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 0));
    ASSERT_TRUE(answerAlert(alertShown(), QStringLiteral("typed"), 0));
    kt::settle();
    // Covers both attempts on the nickname, the refused 31 characters and the cancelled text.
    EXPECT_EQ(detailOf(*screen, 0, 0), before);
}

TEST(ProfileModel, FieldRules)
{
    SettingPersonalInfoModel model(Value::dictionary({{"nickname", "old"}, {"sex", 2}}));
    using Edit = SettingPersonalInfoModel::Edit;
    // The order matters: 30 characters are taken, then 31 and the empty text are turned down, and
    // the detail must still be the 30 from the first edit.
    EXPECT_EQ(model.edit(SettingPersonalInfoModel::kNicknameTag, QString(30, QLatin1Char('n'))), Edit::Changed);
    EXPECT_EQ(model.edit(SettingPersonalInfoModel::kNicknameTag, QString(31, QLatin1Char('n'))), Edit::TooLong);
    EXPECT_EQ(model.edit(SettingPersonalInfoModel::kNicknameTag, QString()), Edit::Unchanged);
    EXPECT_EQ(model.detail(QStringLiteral("nickname")), QString(30, QLatin1Char('n')));
    EXPECT_EQ(model.edit(SettingPersonalInfoModel::kAddressTag, QString()), Edit::Unchanged);

    struct Case {
        const char* text;
        bool valid;
    };
    // Accepted are 15 or 18 characters, digits except that the last may be X in either case. The
    // check digit is not verified: the same first 17 digits pass with X and with 1. The entry with
    // a space has 18 characters and fails on the space alone.
    const Case cards[] = {
        {"11010519491231002X", true},  {"11010519491231002x", true},  {"110105194912310021", true},
        {"110105491231002", true},     {"11010549123100x", true},     {"1101051949123100", false},
        {"11010519491231002A", false}, {"1101051949 1231002", false}, {"", false},
    };
    for (const Case& c : cards)
        EXPECT_EQ(SettingPersonalInfoModel::validateIdentityCard(QString::fromLatin1(c.text)), c.valid) << c.text;

    // Sex 2 shows as female; two flips give 0.
    EXPECT_TRUE(model.isFemale());
    // Flipping goes by what is shown, not by the stored number: 2 counts as female and becomes 1,
    // and 1 becomes 0, so the original 2 does not come back.
    model.toggleSex();
    EXPECT_EQ(model.infoDic()["sex"].intValue(), 1);
    model.toggleSex();
    EXPECT_EQ(model.infoDic()["sex"].intValue(), 0);

    // Missing and null fields show as the empty text.
    SettingPersonalInfoModel sparse(Value::dictionary({{"realname", Value::null()}}));
    EXPECT_EQ(sparse.detail(QStringLiteral("realname")), "");
    EXPECT_EQ(sparse.detail(QStringLiteral("address")), "");
}
