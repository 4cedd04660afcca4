// The settings page against the sample server: the Wi-Fi picture switch and the rule it gives a
// project list, cache clearing that succeeds and one that cannot remove the folder, the
// invitation code accepted, refused and failed (stored only once accepted), and signing out.
#include "MyPagesTestSupport.h"
#include "../SampleServerData.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/HouseListViewController.h"
#include "User/MyPages/MyHeadTableViewCell.h"
#include "User/MyPages/SetTableViewCell.h"
#include "User/MyPages/SetCacheClearing.h"
#include "User/MyPages/SetViewController.h"
#include "User/MyPages/SetViewControllerModel.h"
#include "kit/foundation/Clock.h"
#include "kit/net/ImageLoader.h"
#include "kit/net/Reachability.h"
#include "User/QrCode/QrScanningViewController.h"
#include "kit/services/QrScanner.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/ImageViewLoading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using kit::Value;
using namespace mypagestest;

namespace {

// Tests of the settings page, built on the screen fixture that supplies the window, the navigation
// and the server. They drive state that outlives a single page: stored user defaults, the
// reachability override, the scanner's permission, the HUD history and the picture cache on disk.
// TearDown puts back the override and the scanner; a test that depends on the HUD history or an
// empty cache clears it itself first.
class Settings : public ScreenTest {
protected:
    // googletest runs this even when an ASSERT has ended the test early, so the static settings
    // changed below do not leak into the next test. A leftover mobile-network override, for
    // instance, would leave later project lists without pictures while the Wi-Fi switch is on. The
    // base version has to be called explicitly because this one replaces it.
    void TearDown() override
    {
        kit::Reachability::clearOverride();
        ScreenTest::TearDown();
        kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Authorized);
        kit::QrScanner::setVirtualCamera(QString());
    }

    // Builds a new controller at each call, so a page opened a second time has to take its state
    // from what was stored and not from the earlier page's widgets.
    std::shared_ptr<SetViewController> open() { return push(std::make_shared<SetViewController>()); }

    // Takes the section first, while cellAt, tapRow and IndexPath::forRow take the row first:
    // row(*screen, 2, 0) looks up row 0 of section 2. Swapping the two still compiles and finds
    // another cell.
    SetTableViewCell* row(SetViewController& screen, int section, int row = 0)
    {
        return cellAt<SetTableViewCell>(screen.itemTableView, row, section);
    }

    // A project list of residential projects, its first screened row laid out.
    HouseCell* firstProjectRow()
    {
        auto list = std::make_shared<HouseListViewController>();
        list->setHtype(1);
        push(list);
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer. After a timeout the function
        // therefore carries on, and the caller's ASSERT on the returned cell is what ends the
        // test.
        EXPECT_TRUE(kt::pumpUntil([&] { return list->finishBothRequest() == 2; }));
        list->mainTable->layoutIfNeeded();
        lastList = list;
        // Projects are in section 1 of the list. The dynamic_cast turns a cell of another class
        // into null, so callers check the pointer before using it.
        return dynamic_cast<HouseCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1)));
    }

    // Makes a picture file in the cache folder.
    static QString cachePicture(const QString& name)
    {
        // Returns the full path of the new file. The bytes are no real image, since the callers
        // need just a file that exists. The QFile closes when the function returns, so the content
        // is written out before the caller goes on.
        const QString folder = ImageSaveManager::moduleFolder(SAVE_IMAGE_MODULE_NEW_HOUSE_LIST);
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
        return file.fileName();
    }

    // Shares ownership of the newest list, so the controller behind the raw cell pointer from
    // firstProjectRow stays alive after that function returns and even after the navigation pops
    // it. The next call replaces it, and a cell pointer from the earlier list should not be used
    // after that.
    std::shared_ptr<HouseListViewController> lastList;
};

}  // namespace

TEST_F(Settings, WiFiPictureSwitchGivesTheListsItsRule)
{
    signIn();
    auto screen = open();
    ASSERT_TRUE(screen->imgSwitch);
    EXPECT_FALSE(screen->imgSwitch->isOn()) << "off until set";
    kt::screenshot(window.get(), "settings_signed_in");

    ASSERT_TRUE(kt::tap(screen->imgSwitch));
    // The stored flag is what carries the choice from this page to the lists, so the test waits
    // for it before a list is opened.
    ASSERT_TRUE(kt::pumpUntil([] { return UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI); }));

    // Off Wi-Fi, a project list now shows its placeholders and downloads nothing.
    kit::Reachability::setOverride(kit::Reachability::Status::ReachableViaWWAN);
    HouseCell* cell = firstProjectRow();
    ASSERT_TRUE(cell);
    // Two separate checks: an empty address shows that no download was assigned to the view, and
    // the image name shows that the placeholder was put there instead of leaving the view blank.
    EXPECT_TRUE(kit::imageURL(cell->picImage).isEmpty());
    EXPECT_EQ(cell->picImage->image().name(), kit::Image::named("default_img_166x136").name());
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    // Opened again, the page shows the switch on; turned off, the list loads its pictures again.
    screen = open();
    ASSERT_TRUE(screen->imgSwitch);
    EXPECT_TRUE(screen->imgSwitch->isOn());
    ASSERT_TRUE(kt::tap(screen->imgSwitch));
    ASSERT_TRUE(kt::pumpUntil([] { return !UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI); }));
    // The mobile-network override is still in force here. The picture address returns because the
    // switch is off, which shows that the switch and not the connection alone decides.
    cell = firstProjectRow();
    ASSERT_TRUE(cell);
    EXPECT_FALSE(kit::imageURL(cell->picImage).isEmpty());
}

TEST_F(Settings, SignedOutOnlyTheFirstFourSectionsShow)
{
    auto screen = open();
    kit::TableView* table = screen->itemTableView;
    ASSERT_EQ(table->numberOfSections(), 4);
    // The row is kept with no height instead of being left out, so the scanner stays at row 1 of
    // section 1.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 1)).height(), 0) << "the app list's row";
    EXPECT_EQ(row(*screen, 1, 1)->textLabel()->text(), "扫一扫");
    SetTableViewCell* service = row(*screen, 2, 0);
    ASSERT_TRUE(service);
    EXPECT_FALSE(service->label_tel_number->isHidden());
    EXPECT_TRUE(service->imgView_right_arrow->isHidden());
    kt::screenshot(window.get(), "settings_signed_out");

    // The service call asks first, then dials the digits.
    kit::UrlOpener::clearOpened();
    // The list of opened addresses is static and was emptied just before, so the last entry read
    // below must come from this call. Answering with button 1 confirms; the number is shown as
    // 400-028-0028 and dialled without its hyphens as 4000280028.
    ASSERT_TRUE(tapRow(table, 0, 2));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "是否呼叫400-028-0028?");
    EXPECT_EQ(alert->tag(), SetViewController::kServiceCallAlertTag);
    ASSERT_TRUE(answerAlert(alert, QString(), 1));
    ASSERT_FALSE(kit::UrlOpener::opened().empty());
    EXPECT_EQ(kit::UrlOpener::opened().back().toString(), "telprompt:4000280028");
}

// The camera's permission, as the platform keeps it, decides whether the scanner opens.
TEST_F(Settings, TheScannerOpensOnlyOnceTheCameraIsAllowed)
{
    using Authorization = kit::QrScanner::Authorization;
    kit::QrScanner::setVirtualCamera(QStringLiteral("none"));
    auto screen = open();
    struct Case {
        const char* name;
        Authorization status;
        Authorization after;
        bool alert;
    };
    // The order matters for the step after the loop. The last case starts undetermined and ends
    // authorized without opening the scanner, and the final tap relies on that permission being
    // left behind.
    const Case cases[] = {
        {"restricted: nothing", Authorization::Restricted, Authorization::Restricted, false},
        {"denied: where to allow it", Authorization::Denied, Authorization::Denied, true},
        {"not yet asked: asked, not opened", Authorization::NotDetermined, Authorization::Authorized, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::QrScanner::setAuthorizationStatus(c.status);
        ASSERT_TRUE(tapRow(screen->itemTableView, 1, 1));
        // Lets pending work finish first; otherwise a scanner or an alert that appears a little
        // late would slip past the checks that nothing opened.
        kt::settle();
        EXPECT_EQ(navigation->topViewController(), screen.get());
        EXPECT_EQ(kit::QrScanner::authorizationStatus(), c.after);
        if (!c.alert) {
            EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
            continue;
        }
        kit::Alert* alert = alertShown();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "请在设备的\"设置-隐私-相机\"中允许访问相机。");
        ASSERT_EQ(alert->numberOfButtons(), 1);
        kt::screenshot(window.get(), "settings_camera_denied");
        // Closes the alert before the next case, which expects no alert to be visible at all.
        ASSERT_TRUE(answerAlert(alert, QString(), 0));
    }
    // Asked and allowed: the next tap opens it.
    ASSERT_TRUE(tapRow(screen->itemTableView, 1, 1));
    auto* scanner = waitForTop<QrScanningViewController>();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(scanner->viewTitile(), "扫一扫");
}

TEST_F(Settings, CacheClearingReportsWhatHappened)
{
    kit::ImageLoader& loader = kit::ImageLoader::shared();
    // The page counts two stores as its cache: the folder of saved pictures and the image loader's
    // disk cache. Both must be empty for the first tap to report that there is nothing to clear,
    // and clearDisk answers through a callback, hence the wait.
    QDir(ImageSaveManager::cacheFolder()).removeRecursively();
    bool emptied = false;
    loader.clearDisk([&] { emptied = true; });
    ASSERT_TRUE(kt::pumpUntil([&] { return emptied; }));
    auto screen = open();
    // Nothing cached.
    ASSERT_TRUE(tapRow(screen->itemTableView, 1, 0));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "当前没有缓存"));

    // A cache is removed off the main thread, and "清理完毕" follows two seconds later.
    cachePicture(QStringLiteral("a.jpg"));
    kit::StatusHUD::clearHistory();
    {
        // Starts at the present time and moves when the test advances it, so the two-second delay
        // can be measured without waiting for it. The block limits the virtual clock to this one
        // clearing.
        kt::VirtualClock clock(kit::Clock::now());
        ASSERT_TRUE(tapRow(screen->itemTableView, 1, 0));
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Busy, "清理中..."));
        ASSERT_TRUE(kt::pumpUntil([] { return !QDir(ImageSaveManager::cacheFolder()).exists(); }));
        // The removal reports back from its thread whenever it does; the clock then moves on in
        // small steps until the page speaks, and it speaks no sooner than the delay.
        const auto cleared = [] {
            // Copied into a local so that both iterators below come from the same container. The
            // history is searched, not just the current status, so the message counts even if
            // another has followed it.
            const auto history = kit::StatusHUD::history();
            return std::any_of(history.begin(), history.end(), [](const auto& shown) {
                return shown.kind == kit::StatusHUD::Kind::Success && shown.text == QStringLiteral("清理完毕");
            });
        };
        double advanced = 0;
        ASSERT_TRUE(kt::pumpUntil([&] {
            if (cleared())
                return true;
            // Until the final message arrives the busy text has to stay up; a gap or another
            // message in between fails here.
            EXPECT_EQ(kit::StatusHUD::status(), "清理中...");
            clock.advance(0.1);
            advanced += 0.1;
            return false;
        }));
        // Twenty steps of 0.1 make the two seconds. The 0.05 allows for rounding in the sum yet
        // still rejects nineteen steps, as 1.9 is below 1.95. Steps taken before the removal
        // reported back are counted too, so the total may be larger and has no upper bound.
        EXPECT_GE(advanced, SetCacheClearing::kClearedDelay - 0.05);
    }
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(tapRow(screen->itemTableView, 1, 0));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "当前没有缓存"));

    // The pictures the screens loaded are the cache too: they go, and nobody is told there was none.
    const kit::ValueArray projects =
        apptest::serverRows(QStringLiteral("SELECT imgurl FROM projects WHERE imgurl <> '' LIMIT 1"));
    ASSERT_FALSE(projects.empty());
    // The stored path loses its first character before it is joined to the server root, so that
    // "/a/b.jpg" is appended as "a/b.jpg" and the slash is not doubled.
    const QUrl picture(server().root() + projects.front()["imgurl"].toString().mid(1));
    bool loaded = false;
    loader.load(picture, 0, {},
                [&](const QImage& image, const auto&, kit::ImageCacheType, const QUrl&) { loaded = !image.isNull(); });
    ASSERT_TRUE(kt::pumpUntil([&] { return loaded; }));
    // The loader may hand over the image before its file is on disk, so the file is waited for if
    // it is not there yet. Clearing before that would test an empty disk cache.
    ASSERT_TRUE(QFileInfo::exists(loader.diskCachePath(picture)) ||
                kt::pumpUntil([&] { return QFileInfo::exists(loader.diskCachePath(picture)); }));
    kit::StatusHUD::clearHistory();
    {
        kt::VirtualClock clock(kit::Clock::now());
        ASSERT_TRUE(tapRow(screen->itemTableView, 1, 0));
        ASSERT_TRUE(kt::pumpUntil([&] { return !QFileInfo::exists(loader.diskCachePath(picture)); }));
        // The memory copy must go as well, or the picture would still be shown from there after
        // the file was deleted.
        EXPECT_TRUE(loader.imageFromMemoryCache(picture).isNull());
        // The removal's answer comes back from the disk's worker; two seconds after it, the word.
        ASSERT_TRUE(kt::pumpUntil([&] {
            // The moment the delay starts is not known here, so each pass moves the clock by the
            // whole delay; the first pass after the start completes it. The length was measured
            // above and is not checked again.
            clock.advance(SetCacheClearing::kClearedDelay);
            return kit::StatusHUD::status() == "清理完毕";
        }));
    }
    for (const auto& entry : kit::StatusHUD::history())
        EXPECT_NE(entry.text, "当前没有缓存");
}

TEST_F(Settings, CacheThatCannotBeRemovedIsAnError)
{
    // A picture the system will not let go: a read-only folder, and for root an immutable file.
    const QString locked = cachePicture(QStringLiteral("locked.jpg"));
    // A second file to try the protection on, so that the attempt does not use up the locked
    // picture the test is about.
    const QString probe = cachePicture(QStringLiteral("probe.jpg"));
    const QString folder = QFileInfo(locked).absolutePath();
    // Deleting a file needs write permission on its folder, which stops an ordinary user; root
    // ignores that, and the immutable flag covers it. The result of chattr is not looked at,
    // because it is refused to ordinary users and the folder's permissions serve there.
    const auto protect = [&](bool on) {
        for (const QString& file : {locked, probe})
            QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), file});
        QFile::setPermissions(folder,
                              on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    protect(true);
    // If the probe can be deleted despite both measures, the failure cannot be produced here. The
    // protection is lifted before skipping so that the folder is left writable.
    if (QFile::remove(probe)) {
        protect(false);
        GTEST_SKIP() << "this file system lets every file be removed";
    }

    auto screen = open();
    ASSERT_TRUE(tapRow(screen->itemTableView, 1, 0));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "清理失败"));
    kt::settle();
    bool claimedDone = false;
    for (const auto& entry : kit::StatusHUD::history())
        claimedDone = claimedDone || entry.text == "清理完毕";
    EXPECT_FALSE(claimedDone);
    // Has to come before the removal, which would otherwise fail like the page's own attempt and
    // leave the files for later tests.
    protect(false);
    QDir(ImageSaveManager::cacheFolder()).removeRecursively();
}

TEST_F(Settings, InvitationCodeIsStoredOnlyOnceTheServerTookIt)
{
    // This account is chosen because it has no invitation code yet, as the next line confirms;
    // with a code stored the row would open no prompt.
    const Value data = signIn(QStringLiteral("曾雯"));
    ASSERT_TRUE(SetViewControllerModel::invitationCode(data).isEmpty());
    auto screen = open();
    ASSERT_EQ(screen->itemTableView->numberOfSections(), 7);
    // An ASSERT in here leaves just the lambda, not the test, so a missing prompt shows up as a
    // failure while the steps after the call still run.
    const auto send = [&](const QString& code) {
        ASSERT_TRUE(tapRow(screen->itemTableView, 0, 4));
        kit::Alert* alert = alertShown();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "请填写邀请码");
        EXPECT_EQ(alert->tag(), SetViewController::kInvitationAlertTag);
        ASSERT_TRUE(answerAlert(alert, code, 1));
    };

    // No answer: "操作失败", nothing stored, the row still asks.
    server().injectFault(QStringLiteral("user/addinvitees"), Fault::Status500);
    // The injected fault is used up by this request: the next send gets the server's own answer
    // without the fault being lifted.
    send(QStringLiteral("10002"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "操作失败"));
    EXPECT_TRUE(SetViewControllerModel::invitationCode(loginData()).isEmpty());

    // Refused: the server's message, nothing stored.
    send(QStringLiteral("999999"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "邀请码不存在"));
    EXPECT_TRUE(SetViewControllerModel::invitationCode(loginData()).isEmpty());
    EXPECT_TRUE(row(*screen, 4)->label_tel_number->text().isEmpty());

    // Accepted: stored with the rest of the login data, shown, and the row asks no more.
    send(QStringLiteral("10002"));
    // The third request of this test to that path, as the failed and the refused attempts are
    // counted too.
    const Value sent = waitForRequest(QStringLiteral("user/addinvitees"), 3);
    EXPECT_EQ(sent["invitees"].toString(), "10002");
    EXPECT_EQ(sent["inviter"].toString(), data["tel"].toString());
    ASSERT_TRUE(kt::pumpUntil([&] { return SetViewControllerModel::invitationCode(loginData()) == "10002"; }));
    // The code is merged into the stored login data; replacing that data with the server's answer
    // or the code alone would lose the nickname.
    EXPECT_EQ(loginData()["nickname"], data["nickname"]) << "the other fields stay";
    SetTableViewCell* cell = row(*screen, 4);
    EXPECT_EQ(cell->label_tel_number->text(), "10002");
    EXPECT_DOUBLE_EQ(cell->label_tel_number->frame().x(), SetTableViewCell::kInvitationCodeX);
    // The overlay has faded out.
    ASSERT_TRUE(kt::pumpUntil([&] {
        const auto huds = window->findChildren<kit::AttachedHUD*>();
        // The overlays are looked up again on each pass, and all_of holds for an empty list, so
        // overlays that were removed altogether satisfy the wait as well as hidden ones.
        return std::all_of(huds.begin(), huds.end(), [](const kit::AttachedHUD* hud) { return hud->isHidden(); });
    }));
    kt::screenshot(window.get(), "settings_invitation_code");
    ASSERT_TRUE(tapRow(screen->itemTableView, 0, 4));
    kt::settle();
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
}

TEST_F(Settings, SigningOutReturnsToTheTabSignedOut)
{
    signIn();
    // Called by hand after signing in so that the tab takes up the signed-in state first. The
    // checks of its head row at the end then show a change made by signing out.
    myTab->viewWillAppear(false);
    auto screen = open();

    // No answer: the account stays.
    server().injectFault(QStringLiteral("user/loginout"), Fault::Status500);
    ASSERT_TRUE(tapRow(screen->itemTableView, 0, 6));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "操作失败"));
    EXPECT_TRUE(UserDefaults::readBool(UserDefaultKey::islogin));
    EXPECT_EQ(navigation->topViewController(), screen.get());

    EXPECT_EQ(row(*screen, 6)->label_title->text(), "退出当前账号");
    ASSERT_TRUE(tapRow(screen->itemTableView, 0, 6));
    // The page leaves by itself after the server's confirmation. The wait is on the controller at
    // the top, since the request and the way back both take time.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    kt::settle();
    EXPECT_FALSE(UserDefaults::readBool(UserDefaultKey::islogin));
    auto* head = cellAt<MyHeadTableViewCell>(myTab->itemTableView, 0, 0);
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->btn_login->isHidden());
    EXPECT_TRUE(head->label_name->isHidden());
}

// Checks the model's functions directly, with no window or server. The paths are written row
// first: forRow(0, 6) is row 0 of section 6, which exists just for a signed-in user.
TEST(SettingsRows, ShapeAndInvitationRules)
{
    using namespace SetViewControllerModel;
    EXPECT_EQ(numberOfSections(true), 7);
    EXPECT_EQ(numberOfSections(false), 4);
    EXPECT_EQ(itemAt(kit::IndexPath::forRow(1, 1)), Item::QrScanner);
    EXPECT_EQ(itemAt(kit::IndexPath::forRow(0, 6)), Item::SignOut);
    EXPECT_FALSE(showsArrow(Item::InvitationCode));
    EXPECT_TRUE(showsArrow(Item::About));
    // An absent value, a JSON null and an empty string all mean that no code was given yet, so
    // each has to open the prompt.
    for (const Value& nothing : {Value(), Value::null(), Value("")})
        EXPECT_TRUE(opensInvitationPrompt(Value::dictionary({{"invitees", nothing}})));
    EXPECT_FALSE(opensInvitationPrompt(Value::dictionary({{"invitees", "10001"}})));
    const Value stored = Value::dictionary({{"tel", "13800000000"}, {"invitees", Value::null()}});
    // Returns a changed copy. The caller must store the result, because the value passed in keeps
    // its null.
    const Value updated = withInvitationCode(stored, QStringLiteral("10001"));
    EXPECT_EQ(updated["invitees"].toString(), "10001");
    EXPECT_EQ(updated["tel"].toString(), "13800000000");
    EXPECT_TRUE(stored["invitees"].isNull()) << "the stored data is not changed in place";
}
