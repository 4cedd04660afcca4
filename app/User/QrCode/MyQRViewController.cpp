/*
 * Draws the stored user name as a QR code once the layout has filled the outlets. The drawing
 * settings are fixed in viewDidLoad and kept in members, as is the finished image, so the getters
 * report what was drawn.
 */
#include "User/QrCode/MyQRViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/QRCodeGenerator.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/ui/Window.h"

#include <algorithm>

MyQRViewController::MyQRViewController() = default;

void MyQRViewController::loadView()
{
    buildMyQRViewController(this);
}

void MyQRViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("我的二维码"));
    pointType_ = QRCodeGenerator::Square;
    positionType_ = QRCodeGenerator::Normal;
    codeColor_ = AppStyle::Colour::black;
    // Without the image view there is no size to draw for, so the label is left alone too.
    if (!myQRImageView)
        return;
    myQRImageView->setBackgroundColor(AppStyle::Colour::clear);

    const kit::Value stored = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username);
    // A missing value or one of another type counts as an empty name.
    const QString name = stored.isString() ? stored.toString() : QString();
    // Drawn at the screen's pixels, so the modules stay sharp at the image view's size in points.
    const double scale = std::max(1.0, myQRImageView->devicePixelRatioF());
    const double width = myQRImageView->frame().width();
    const kit::Image drawn =
        QRCodeGenerator::qrImageForString(name, width * scale, pointType_, positionType_, codeColor_);
    // The scale turns pixels back into points: at scale 2, a view 220 points wide gets 440 pixels,
    // shown as 220 points.
    codeImage_ = drawn.isNull() ? kit::Image() : kit::Image(drawn.pixels(), scale);
    myQRImageView->setImage(codeImage_);
    // The image decides the text, not the name, so a code that could not be drawn also shows the
    // sign-in hint.
    if (nameLabel)
        nameLabel->setText(codeImage_.isNull() ? QStringLiteral("登录后显示您的二维码") : name);
}
