#include "User/QrCode/QrScanningViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "User/QrCode/MyQRViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <QUrl>

const QString QrScanningViewController::kNoBrowserText = QStringLiteral("没有可以打开链接的浏览器");
const QString QrScanningViewController::kNoCameraText = QStringLiteral("没有可用的摄像头");

QrScanningViewController::QrScanningViewController() = default;

QrScanningViewController::~QrScanningViewController()
{
    stopScanning();
    if (alert_)
        alert_->dismissWithClickedButtonIndex(alert_->cancelButtonIndex(), false);
}

void QrScanningViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    scanMaskRect_ = QrScanningModel::scanMaskRect(screen, screen.height() / 2);
    buildQrScanningViewController(this, scanMaskRect_);
}

void QrScanningViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, viewTitile_, bar);
    isLightOn_ = false;
    kit::onTap(lightButton, this, &QrScanningViewController::lightOnButtonAction);
    kit::onTap(myButton, this, &QrScanningViewController::myButtonAction);
    if (line)
        line->setFrame(QRectF(scanMaskRect_.x(), model_.lineY(scanMaskRect_.y()), QrScanningModel::kSquareSide,
                              QrScanningModel::kLineHeight));
    setupCamera();
}

void QrScanningViewController::setupCamera()
{
    scanner_ = std::make_unique<kit::QrScanner>();
    scanner_->onFrame = [this](const QImage& frame) {
        if (preview)
            preview->setImage(kit::Image(frame, 1.0));
    };
    scanner_->onCodes = [this](const QStringList& texts) { captureOutput(texts); };
    if (maskView)
        maskView->setClearRect(scanMaskRect_);
}

// The line and the capture run only while the screen shows, so a screen left behind (popped, or
// under the user's code) holds no camera and wakes no timer.
void QrScanningViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    startScanning();
}

void QrScanningViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    stopScanning();
    // A result alert belongs to this screen; it does not follow the user to the next one.
    if (alert_)
        alert_->dismissWithClickedButtonIndex(alert_->cancelButtonIndex(), false);
}

void QrScanningViewController::startScanning()
{
    if (!timer_ || !timer_->isValid())
        timer_ = kit::Timer::scheduled(QrScanningModel::kTick, true,
                                       kit::guarded(this, [this](kit::Timer&) { animation1(); }));
    // Looking afresh: a code answered before the scanner stopped may be asked about again.
    model_.forgetAnswered();
    if (scanner_)
        scanner_->startRunning();
    // Without a camera the square stays grey; it says why.
    if (noCameraLabel)
        noCameraLabel->setHidden(!scanner_ || scanner_->hasInput());
}

void QrScanningViewController::stopScanning()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    switchTorchOff();
    if (scanner_)
        scanner_->stopRunning();
}

void QrScanningViewController::animation1()
{
    model_.animation1();
    if (line)
        line->setFrame(QRectF(scanMaskRect_.x(), model_.lineY(scanMaskRect_.y()), QrScanningModel::kSquareSide,
                              QrScanningModel::kLineHeight));
}

void QrScanningViewController::captureOutput(const QStringList& texts)
{
    const QrScanningModel::Shown shown = model_.recognised(texts);
    if (shown.alert == QrScanningModel::Alert::None)
        return;
    const bool link = shown.alert == QrScanningModel::Alert::OpenLink;
    auto* alert = link ? new kit::Alert(QStringLiteral("打开链接"), shown.text, nullptr, QStringLiteral("取消"),
                                        {QStringLiteral("确定")})
                       : new kit::Alert(QStringLiteral("扫瞄结果"), shown.text, nullptr, QStringLiteral("知道了"));
    const int tag = link ? kOpenLinkTag : kPlainTextTag;
    alert->setTag(tag);
    // The answer acts on the text this alert shows, not on whatever was recognised since.
    alert->onDismissed = kit::guarded(
        this, [this, text = shown.text, tag](kit::Alert&, int buttonIndex) { answered(text, tag, buttonIndex); });
    alert_ = alert;
    // Nothing is read while the user is asked: the camera keeps the preview going, and reading
    // resumes with the answer.
    if (scanner_)
        scanner_->setReadingPaused(true);
    alert->show();
}

void QrScanningViewController::answered(const QString& shownText, int tag, int buttonIndex)
{
    model_.alertAnswered();
    if (scanner_)
        scanner_->setReadingPaused(false);
    // A machine without a browser cannot follow the link: the user hears so, not only the log.
    if (tag == kOpenLinkTag && buttonIndex == 1 && !kit::UrlOpener::open(QUrl(shownText)))
        AppStyle::Hud::failure(kNoBrowserText);
}

void QrScanningViewController::lightOnButtonAction(kit::Button*)
{
    if (!scanner_ || !scanner_->hasTorch())
        return;
    if (scanner_->setTorchOn(!isLightOn_))
        isLightOn_ = !isLightOn_;
    showLight();
}

void QrScanningViewController::switchTorchOff()
{
    if (scanner_ && isLightOn_)
        scanner_->setTorchOn(false);
    isLightOn_ = false;
    showLight();
}

void QrScanningViewController::showLight()
{
    if (lightIcon)
        lightIcon->setImage(kit::Image::named(isLightOn_ ? QStringLiteral("qr_light_on") : QStringLiteral("qr_light")));
    if (lightCaption)
        lightCaption->setText(isLightOn_ ? QStringLiteral("关灯") : QStringLiteral("开灯"));
}

void QrScanningViewController::leftBarBtnAction(kit::Button*)
{
    switchTorchOff();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void QrScanningViewController::myButtonAction(kit::Button*)
{
    switchTorchOff();
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MyQRViewController>(), true);
}
