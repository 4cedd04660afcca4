// The user's QR code and the scanner, through the window: the code of the stored user name read
// back by the scanner from the virtual camera, links opened only after "确定" and only as shown,
// the torch, and the camera and the line stopped when the scanner leaves.
#include "QrCodeTestSupport.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "User/QrCode/MyQRViewController.h"
#include "User/QrCode/QrScanningViewController.h"

using namespace qrtest;

namespace {

class QrScreens : public QrScreenTest {
protected:
    std::shared_ptr<QrScanningViewController> openScanner(const QString& title = QStringLiteral("扫一扫"))
    {
        auto scanner = std::make_shared<QrScanningViewController>();
        scanner->setViewTitile(title);
        return push(scanner);
    }

    static void tapBack(kit::ViewController* screen)
    {
        auto back = std::dynamic_pointer_cast<CustomBarButtonItem>(screen->navigationItem().leftBarButtonItem());
        ASSERT_TRUE(back);
        ASSERT_TRUE(kt::tap(back->buttonView()));
    }
};

}  // namespace

TEST_F(QrScreens, TheUsersCodeIsReadBackByTheScanner)
{
    kt::VirtualClock clock;
    const QString name = QStringLiteral("demo_张三");
    UserDefaults::writeUserDefaultObjectValue(name, UserDefaultKey::username);
    auto mine = push(std::make_shared<MyQRViewController>());
    ASSERT_TRUE(mine->myQRImageView);
    const kit::Image code = mine->codeImage();
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.size(), mine->myQRImageView->frame().size()) << "as wide as its view, in points";
    EXPECT_EQ(mine->myQRImageView->image().pixels(), code.pixels());
    EXPECT_EQ(mine->codeColor(), QColor(0, 0, 0));
    EXPECT_EQ(mine->nameLabel->text(), name);
    kt::screenshot(window.get(), QStringLiteral("my_qr_code"));

    // The screen's own picture, photographed by the virtual camera and read by the scanner.
    kit::QrScanner::setVirtualCamera(frameFile(code.pixels(), QStringLiteral("my_code")));
    auto scanner = openScanner();
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    kit::Alert* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("扫瞄结果"));
    EXPECT_EQ(alert->message(), name);
    EXPECT_EQ(alert->tag(), QrScanningViewController::kPlainTextTag);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("知道了"));
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    EXPECT_TRUE(kt::pumpUntil([] { return !alertShows(); }));
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    EXPECT_FALSE(scanner->model().isAlertShow());
}

TEST_F(QrScreens, WithoutAUserThereIsNoCode)
{
    auto mine = push(std::make_shared<MyQRViewController>());
    EXPECT_TRUE(mine->codeImage().isNull());
    EXPECT_TRUE(mine->myQRImageView->image().isNull());
    EXPECT_EQ(mine->nameLabel->text(), QStringLiteral("登录后显示您的二维码"));
}

TEST_F(QrScreens, TheScannerShowsTheCameraBehindItsMaskAndSweepsTheSquare)
{
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(frameFile(QImage(), QStringLiteral("desk")));
    auto scanner = openScanner(QStringLiteral("二维码扫描"));
    ASSERT_TRUE(kt::pumpUntil([&] { return scanner->scanner()->framesShown() > 0; }));
    const QRectF square = scanner->scanMaskRect();
    EXPECT_EQ(square, QRectF(60, 184, 200, 200));
    EXPECT_EQ(scanner->maskView->clearRect(), square);
    EXPECT_EQ(scanner->pickFrame->frame(), square.adjusted(-10, -10, 10, 10));
    EXPECT_EQ(scanner->line->frame(), QRectF(60, 184, 200, 2)) << "the line starts at the square's top";
    EXPECT_EQ(scanner->menuView->frame().bottom(), kit::Window::screenSize().height());
    EXPECT_EQ(scanner->title(), QStringLiteral("二维码扫描"));
    EXPECT_FALSE(scanner->preview->image().isNull());

    for (int tick = 0; tick < 50; ++tick)
        clock.advance(QrScanningModel::kTick);
    EXPECT_EQ(scanner->line->frame().y(), 284) << "half way after a second";
    kt::screenshot(window.get(), QStringLiteral("qr_scanner"));
    for (int tick = 0; tick < 50; ++tick)
        clock.advance(QrScanningModel::kTick);
    EXPECT_EQ(scanner->line->frame().bottom(), 386) << "the bottom edge after two seconds";
    EXPECT_FALSE(alertShows()) << "nothing to read on an empty desk";
}

TEST_F(QrScreens, ALinkOpensOnlyAsShownAndOnlyAfterConfirming)
{
    kt::VirtualClock clock;
    const QString first = QStringLiteral("https://example.com/first?id=1");
    const QString second = QStringLiteral("http://example.com/second");
    const QString secondFile = codeFile(second, QStringLiteral("second"));

    kit::QrScanner::setVirtualCamera(codeFile(first, QStringLiteral("first")));
    auto scanner = openScanner();
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    kit::Alert* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("打开链接"));
    EXPECT_EQ(alert->message(), first);
    EXPECT_EQ(alert->tag(), QrScanningViewController::kOpenLinkTag);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("确定"));
    kt::screenshot(window.get(), QStringLiteral("qr_scanner_link"));

    // While the alert is up the camera turns to another code: shown, but nothing is read until
    // the user answers, so no second alert.
    kit::QrScanner* camera = scanner->scanner();
    const int read = camera->framesRead();
    const QImage firstFrame = camera->lastFrame();
    kit::QrScanner::setVirtualCamera(secondFile);
    ASSERT_TRUE(kt::pumpUntil([&] { return camera->lastFrame().cacheKey() != firstFrame.cacheKey(); }));
    for (int frame = 0; frame < 10; ++frame) {
        clock.advance(kit::QrScanner::kStillFrameInterval);
        kt::settleWorkers();
    }
    EXPECT_EQ(camera->framesRead(), read) << "nothing read while the user is asked";
    EXPECT_EQ(scanner->model().ScanResult(), first);
    EXPECT_EQ(kit::Alert::visibleAlerts().size(), 1u) << "no second alert while one is up";
    // The answer lets the newer code be read at once, so its alert may be up before this test looks:
    // wait for the answered one to go, not for no alert at all.
    const QPointer<kit::Alert> answered(alert);
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return !shows(answered); }));
    EXPECT_EQ(openedTexts(), std::vector<QString>{first}) << "the address the user saw and confirmed";

    // Once answered, the newer code is read and gets an alert of its own.
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    EXPECT_EQ(camera->framesRead(), read + 1);
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->message(), second);
    ASSERT_TRUE(kt::tap(onlyAlert()->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([] { return !alertShows(); }));
    EXPECT_EQ(openedTexts(), (std::vector<QString>{first, second}));
}

// A camera reads the code in every new frame; an answered code asked about again at once would
// hold the alert over the back button for good.
TEST_F(QrScreens, AnAnsweredCodeIsNotAskedAgainWhileInViewSoBackAlwaysWorks)
{
    kt::VirtualClock clock;
    const QString link = QStringLiteral("http://example.com/poster");
    const QString linkFile = codeFile(link, QStringLiteral("poster"));
    const auto framesPass = [&clock](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            clock.advance(kit::QrScanner::kStillFrameInterval);
            kt::settleWorkers();
        }
    };

    kit::QrScanner::setVirtualCamera(linkFile);
    auto scanner = openScanner();
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    ASSERT_TRUE(kt::tap(onlyAlert()->buttonAtIndex(0)));
    ASSERT_TRUE(kt::pumpUntil([] { return !alertShows(); }));
    const int shown = scanner->scanner()->framesShown();
    framesPass(10);
    EXPECT_GT(scanner->scanner()->framesShown(), shown) << "the code stays in view";
    EXPECT_FALSE(alertShows()) << "\"取消\" is an answer";
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    kt::screenshot(window.get(), QStringLiteral("qr_scanner_code"));

    // The code leaves the view and comes back: asked again. "确定" on a machine without a
    // browser says so, and is an answer too.
    kit::QrScanner::setVirtualCamera(frameFile(QImage(), QStringLiteral("desk")));
    ASSERT_TRUE(kt::pumpUntil([&] { return scanner->model().answered().isEmpty(); }));
    kit::QrScanner::setVirtualCamera(linkFile);
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    EXPECT_EQ(onlyAlert()->message(), link);
    kit::UrlOpener::setBrowserMissing(true);
    ASSERT_TRUE(kt::tap(onlyAlert()->buttonAtIndex(1)));
    kit::UrlOpener::setBrowserMissing(false);
    EXPECT_TRUE(AppTest::hudShows(kit::StatusHUD::Kind::Error, QrScanningViewController::kNoBrowserText));
    EXPECT_EQ(openedTexts(), std::vector<QString>{link}) << "tried once";
    clock.advance(0.3);  // the overlay has faded in
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("qr_scanner_no_browser"));
    framesPass(10);
    EXPECT_FALSE(alertShows());

    // Back is within reach.
    tapBack(scanner.get());
    clock.advance(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
}

TEST_F(QrScreens, ACodeThatHidesPartOfItsAddressIsShownWrittenOutAndNotOffered)
{
    kt::VirtualClock clock;
    // Shown as it would be laid out, this address reads ".../exe.jpg".
    const QString code = QStringLiteral("https://example.com/\u202Egpj.exe");
    kit::QrScanner::setVirtualCamera(codeFile(code, QStringLiteral("override")));
    auto scanner = openScanner();
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    kit::Alert* alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(scanner->model().ScanResult(), code);
    EXPECT_EQ(alert->title(), QStringLiteral("扫瞄结果"));
    EXPECT_EQ(alert->message(), QStringLiteral("https://example.com/[U+202E]gpj.exe"));
    EXPECT_EQ(alert->tag(), QrScanningViewController::kPlainTextTag);
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("知道了"));
    kt::screenshot(window.get(), QStringLiteral("qr_scanner_hidden_characters"));
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    ASSERT_TRUE(kt::pumpUntil([] { return !alertShows(); }));
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
}

TEST_F(QrScreens, TheCameraAndTheLineStopWhenTheScannerLeaves)
{
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(frameFile(QImage(), QStringLiteral("desk")));
    auto scanner = openScanner();
    kit::QrScanner* camera = scanner->scanner();
    ASSERT_TRUE(kt::pumpUntil([&] { return camera->framesShown() > 0; }));
    EXPECT_TRUE(camera->isRunning());
    EXPECT_TRUE(scanner->isLineRunning());

    // Under the user's code: stopped, the torch off; back on top: running again.
    ASSERT_TRUE(kt::tap(scanner->lightButton));
    EXPECT_TRUE(scanner->isLightOn());
    EXPECT_TRUE(camera->isTorchOn());
    EXPECT_EQ(scanner->lightCaption->text(), QStringLiteral("关灯"));
    ASSERT_TRUE(kt::tap(scanner->myButton));
    clock.advance(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return dynamic_cast<MyQRViewController*>(navigation->topViewController()); }));
    EXPECT_FALSE(scanner->isLightOn());
    EXPECT_FALSE(camera->isTorchOn());
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(scanner->isLineRunning());
    const int frames = camera->framesShown();
    const double lineY = scanner->line->frame().y();
    clock.advance(2);
    kt::settleWorkers();
    EXPECT_EQ(camera->framesShown(), frames);
    EXPECT_EQ(scanner->line->frame().y(), lineY);

    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(camera->isRunning());
    EXPECT_TRUE(scanner->isLineRunning());
    ASSERT_TRUE(kt::pumpUntil([&] { return camera->framesShown() > frames; }));

    // Back with the torch on: off, popped, stopped.
    ASSERT_TRUE(kt::tap(scanner->lightButton));
    EXPECT_TRUE(camera->isTorchOn());
    tapBack(scanner.get());
    clock.advance(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
    EXPECT_FALSE(camera->isTorchOn());
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(scanner->isLineRunning());
    const int after = camera->framesShown();
    clock.advance(2);
    kt::settleWorkers();
    EXPECT_EQ(camera->framesShown(), after);
}

// Without a camera the square says so; with one it shows the picture and says nothing.
TEST_F(QrScreens, TheSquareSaysWhenThereIsNoCamera)
{
    const struct {
        QString camera;
        bool says;
    } cases[] = {{QStringLiteral("none"), true}, {frameFile(QImage(), QStringLiteral("desk")), false}};
    for (const auto& c : cases) {
        kit::QrScanner::setVirtualCamera(c.camera);
        auto scanner = openScanner();
        ASSERT_TRUE(scanner->noCameraLabel);
        EXPECT_EQ(scanner->noCameraLabel->isHidden(), !c.says) << c.camera.toStdString();
        EXPECT_EQ(scanner->noCameraLabel->text(), QStringLiteral("没有可用的摄像头"));
        EXPECT_EQ(scanner->noCameraLabel->frame(), scanner->scanMaskRect());
        if (c.says) {
            EXPECT_FALSE(scanner->scanner()->hasInput());
            kt::screenshot(window.get(), QStringLiteral("qr_scanner_no_camera"));
        }
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(QrScreens, ARefusedCameraShowsTheMaskAndReadsNothing)
{
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("never read"), QStringLiteral("never")));
    kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Denied);
    kit::QrScanner::setVirtualTorchAvailable(false);
    auto scanner = openScanner();
    clock.advance(1);
    kt::settleWorkers();
    EXPECT_EQ(scanner->scanner()->framesShown(), 0);
    EXPECT_TRUE(scanner->preview->image().isNull());
    EXPECT_FALSE(alertShows());
    EXPECT_TRUE(scanner->isLineRunning()) << "the mask and the line still show";
    EXPECT_GT(scanner->line->frame().y(), 184);

    // No torch: the button does nothing.
    ASSERT_TRUE(kt::tap(scanner->lightButton));
    EXPECT_FALSE(scanner->isLightOn());
    EXPECT_EQ(scanner->lightCaption->text(), QStringLiteral("开灯"));
    kt::screenshot(window.get(), QStringLiteral("qr_scanner_refused"));
}

TEST_F(QrScreens, LeavingWithAnAlertUpTakesItAwayUnanswered)
{
    kt::VirtualClock clock;
    kit::QrScanner::setVirtualCamera(codeFile(QStringLiteral("https://example.com/left"), QStringLiteral("left")));
    auto scanner = openScanner();
    ASSERT_TRUE(kt::pumpUntil([] { return alertShows(); }));
    // The alert covers the bar, so the scanner leaves by another way (a tab change, a notice).
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_FALSE(alertShows());
    EXPECT_FALSE(scanner->model().isAlertShow());
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
    scanner.reset();
    kt::settleWorkers();
}
