#pragma once

#include "User/QrCode/MaskLayerView.h"
#include "User/QrCode/QrScanningModel.h"
#include "kit/foundation/Timer.h"
#include "kit/services/QrScanner.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// Reads QR codes with the camera: the picture behind a dimmed mask with a clear square, a frame
// around the square and a line sweeping it. A recognised text is shown in an alert; a web address
// can be opened from it; the camera reads nothing while the alert is up; a code answered is not
// asked about again while it stays in view, so the back button is always within reach. The bottom menu switches the
// torch and opens the user's own code. The capture and the line run while the screen shows and stop when it leaves; the
// torch goes off with them. Openers make it, set `viewTitile`, and push it once the camera is authorised.
class QrScanningViewController : public kit::ViewController {
    Q_OBJECT

public:
    static constexpr int kOpenLinkTag = 101;
    static constexpr int kPlainTextTag = 102;
    static const QString kNoBrowserText;  // "没有可以打开链接的浏览器"
    static const QString kNoCameraText;  // "没有可用的摄像头"

    QrScanningViewController();
    ~QrScanningViewController() override;

    void setViewTitile(const QString& title) { viewTitile_ = title; }
    QString viewTitile() const { return viewTitile_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void lightOnButtonAction(kit::Button* sender);
    void myButtonAction(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);
    void animation1();

    // State, for tests.
    const QrScanningModel& model() const { return model_; }
    kit::QrScanner* scanner() const { return scanner_.get(); }
    bool isLightOn() const { return isLightOn_; }
    bool isLineRunning() const { return timer_ && timer_->isValid(); }
    QRectF scanMaskRect() const { return scanMaskRect_; }

    // Outlets of the layout.
    QPointer<kit::View> menuView;
    QPointer<kit::ImageView> preview;
    QPointer<MaskLayerView> maskView;
    QPointer<kit::ImageView> pickFrame;
    QPointer<kit::ImageView> line;
    // Inside the square, shown only while there is no camera to read from.
    QPointer<kit::Label> noCameraLabel;
    QPointer<kit::Button> lightButton;
    QPointer<kit::ImageView> lightIcon;
    QPointer<kit::Label> lightCaption;
    QPointer<kit::Button> myButton;

private:
    void setupCamera();
    void startScanning();
    void stopScanning();
    void switchTorchOff();
    void showLight();
    void captureOutput(const QStringList& texts);
    void answered(const QString& shownText, int tag, int buttonIndex);

    QString viewTitile_;
    QrScanningModel model_;
    QRectF scanMaskRect_;
    std::unique_ptr<kit::QrScanner> scanner_;
    kit::Ref<kit::Timer> timer_;
    QPointer<kit::Alert> alert_;
    bool isLightOn_ = false;
};

// The layout "QrScanningViewController": the camera picture, the mask, the square's frame, the
// scan line and the bottom menu with the torch and my-code buttons.
void buildQrScanningViewController(QrScanningViewController* controller, const QRectF& scanMaskRect);
