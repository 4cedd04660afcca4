#pragma once

// What the QR code and scanner tests share: a window with a navigation controller over a plain
// opener page, empty settings, the URL opener recording without a browser, the virtual camera
// pointed at picture files the test writes, and the camera authorised with a torch.
#include "../AppTestSupport.h"
#include "AppShell/Helpers/QRCodeGenerator.h"
#include "kit/services/QrScanner.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace qrtest {

namespace kt = kit::testing;

class OpenerPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

// A camera's view of a code: the code printed on white paper lying on a grey desk, the whole as
// large as a phone camera's preview frame.
inline QImage cameraFrameOf(const QImage& code)
{
    QImage frame(640, 1136, QImage::Format_RGB32);
    frame.fill(QColor(120, 116, 110));
    QPainter painter(&frame);
    const QRect paper(120, 368, 400, 400);
    painter.fillRect(paper, Qt::white);
    painter.drawImage(paper.adjusted(20, 20, -20, -20), code);
    return frame;
}

class QrScreenTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        kit::UrlOpener::setLaunchesBrowser(false);
        kit::UrlOpener::clearOpened();
        kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Authorized);
        kit::QrScanner::setVirtualTorchAvailable(true);
        kit::QrScanner::setVirtualCamera(QString());
        window = std::make_unique<kit::Window>();
        opener = std::make_shared<OpenerPage>();
        navigation = std::make_shared<kit::NavigationController>(opener);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        kt::settleWorkers();
        window.reset();
        navigation.reset();
        opener.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kit::QrScanner::setVirtualCamera(QString());
        kit::QrScanner::setAuthorizationStatus(kit::QrScanner::Authorization::Authorized);
        kit::QrScanner::setVirtualTorchAvailable(true);
    }

    // Writes a camera frame showing the QR code of `text` and answers its path.
    QString codeFile(const QString& text, const QString& name)
    {
        return frameFile(QRCodeGenerator::qrImageForString(text, 360).pixels(), name);
    }
    QString frameFile(const QImage& code, const QString& name)
    {
        QString path = folder.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(cameraFrameOf(code).save(path));
        return path;
    }

    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        kt::settle();
        return screen;
    }

    static kit::Alert* onlyAlert()
    {
        const auto alerts = kit::Alert::visibleAlerts();
        return alerts.size() == 1 ? alerts.front() : nullptr;
    }
    static bool alertShows() { return !kit::Alert::visibleAlerts().empty(); }
    static bool shows(const QPointer<kit::Alert>& alert)
    {
        const auto alerts = kit::Alert::visibleAlerts();
        return alert && std::find(alerts.begin(), alerts.end(), alert.data()) != alerts.end();
    }

    static std::vector<QString> openedTexts()
    {
        std::vector<QString> texts;
        for (const QUrl& url : kit::UrlOpener::opened())
            texts.push_back(url.toString());
        return texts;
    }

    bool isTop(const kit::ViewController* screen) const { return navigation->topViewController() == screen; }

    QTemporaryDir folder;
    std::unique_ptr<kit::Window> window;
    std::shared_ptr<OpenerPage> opener;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace qrtest
