/*
 * Builds the scanner's whole view tree in one pass and leaves the controller holding the parts it
 * works with later. Each view is added to the root in drawing order, so a later one covers an
 * earlier one. The caller's mask rectangle places the clear square, its frame, the scan line and
 * both notices, while the menu hangs from the screen's foot. The finished root is handed over with
 * setView at the very end.
 */
#include "User/QrCode/QrScanningViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"
#include "User/QrCode/QrCodeStyle.h"

namespace {

// Must hold what scanMenuButton stacks in it: the icon runs from 12 to 42 and the caption from 46
// to 66, which leaves 10 points below.
constexpr double kScanMenuHeight = 76;
constexpr double kScanMenuButtonWidth = 90;
constexpr double kScanFrameMargin = 10;

// A menu button: an icon over a caption, the whole square tappable.
kit::Button* scanMenuButton(kit::View* menu, double centreX, const QString& icon, const QString& caption,
                            kit::ImageView** iconView, kit::Label** captionLabel)
{
    // The button takes its height from the menu, so the menu needs its frame before this is
    // called. On a screen 400 wide the two centres are 100 and 300, giving buttons from 55 to 145
    // and from 255 to 345.
    auto* button =
        new kit::Button(QRectF(centreX - kScanMenuButtonWidth / 2, 0, kScanMenuButtonWidth, menu->frame().height()));
    menu->addSubview(button);
    auto* image = new kit::ImageView(kit::Image::named(icon));
    image->setFrame(QRectF((kScanMenuButtonWidth - 30) / 2, 12, 30, 30));
    button->addSubview(image);
    kit::Label* label =
        AppStyle::label(button, QRectF(0, 46, kScanMenuButtonWidth, 20), QrCodeStyle::overCamera(), caption);
    // Both out-pointers are optional; the caller passes null for a button whose icon and caption
    // it does not keep.
    if (iconView)
        *iconView = image;
    if (captionLabel)
        *captionLabel = label;
    return button;
}

}  // namespace

void buildQrScanningViewController(QrScanningViewController* controller, const QRectF& scanMaskRect)
{
    const QSizeF screen = kit::Window::screenSize();
    const QRectF whole(QPointF(0, 0), screen);
    auto* root = new kit::View(whole);
    root->setBackgroundColor(AppStyle::Colour::cameraGround);

    // From the bottom up: the camera picture, the mask over it, the square's frame, the line, the
    // menu.
    auto* preview = new kit::ImageView(whole);
    // Filling keeps the picture's proportions and lets it overflow the view, so the overflow is
    // clipped.
    preview->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    preview->setClipsToBounds(true);
    root->addSubview(preview);
    controller->preview = preview;

    auto* mask = new MaskLayerView(whole);
    mask->setClearRect(scanMaskRect);
    root->addSubview(mask);
    controller->maskView = mask;

    auto* frame = new kit::ImageView(kit::Image::named(QStringLiteral("pick_bg")));
    frame->setFrame(scanMaskRect.adjusted(-kScanFrameMargin, -kScanFrameMargin, kScanFrameMargin, kScanFrameMargin));
    root->addSubview(frame);
    controller->pickFrame = frame;

    auto* line = new kit::ImageView(kit::Image::named(QStringLiteral("line.png")));
    // The line starts at the square's top left, but its width comes from the model, not from the
    // rectangle, so the two have to agree for it to span the square.
    line->setFrame(
        QRectF(scanMaskRect.x(), scanMaskRect.y(), QrScanningModel::kSquareSide, QrScanningModel::kLineHeight));
    root->addSubview(line);
    controller->line = line;

    controller->noCameraLabel =
        AppStyle::label(root, scanMaskRect, QrCodeStyle::noCamera(), QrScanningViewController::kNoCameraText);
    // Lies over the square and starts hidden.
    controller->noCameraLabel->setHidden(true);

    AppStyle::label(root, QRectF(0, scanMaskRect.bottom() + 24, screen.width(), 20), QrCodeStyle::overCamera(),
                    QStringLiteral("将二维码放入框内，即可自动扫描"));

    auto* menu = new kit::View(QRectF(0, screen.height() - kScanMenuHeight, screen.width(), kScanMenuHeight));
    menu->setBackgroundColor(AppStyle::Colour::scanMenu);
    root->addSubview(menu);
    controller->menuView = menu;
    kit::ImageView* lightIcon = nullptr;
    kit::Label* lightCaption = nullptr;
    controller->lightButton = scanMenuButton(menu, screen.width() / 4, QStringLiteral("qr_light"),
                                             QStringLiteral("开灯"), &lightIcon, &lightCaption);
    controller->lightIcon = lightIcon;
    controller->lightCaption = lightCaption;
    controller->myButton = scanMenuButton(menu, screen.width() * 3 / 4, QStringLiteral("qr_mycode"),
                                          QStringLiteral("我的二维码"), nullptr, nullptr);

    controller->setView(root);
}
