/*
 * Lays out a centred white card with the code's image view, the name and a hint below it. The
 * image view and the name label go into the controller's outlets for it to fill; the hint is fixed
 * text.
 */
#include "User/QrCode/MyQRViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "User/QrCode/QrCodeStyle.h"

namespace {

constexpr double kMyQRCardWidth = 260;
constexpr double kMyQRCodeSide = 220;
constexpr double kMyQRCardTop = 40;

}  // namespace

void buildMyQRViewController(MyQRViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    const double top = page.top() + kMyQRCardTop;
    auto* card = new kit::View(QRectF((page.width() - kMyQRCardWidth) / 2, top, kMyQRCardWidth, 320));
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setCornerRadius(6);
    card->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::cellBorder);
    root->addSubview(card);

    // The same gap is used at the sides and the top: (260 - 220) / 2 = 20, so the code ends at 240
    // within the card.
    auto* code = new kit::ImageView(QRectF((kMyQRCardWidth - kMyQRCodeSide) / 2, (kMyQRCardWidth - kMyQRCodeSide) / 2,
                                           kMyQRCodeSide, kMyQRCodeSide));
    code->setContentMode(kit::View::ContentMode::ScaleAspectFit);
    card->addSubview(code);
    controller->myQRImageView = code;

    // The card's width serves as the vertical offset here, putting the name 20 points under the
    // code. It runs from 260 to 284 and the hint from 286 to 306, inside the card's 320.
    controller->nameLabel =
        AppStyle::label(card, QRectF(10, kMyQRCardWidth, kMyQRCardWidth - 20, 24), QrCodeStyle::cardName());
    AppStyle::label(card, QRectF(10, kMyQRCardWidth + 26, kMyQRCardWidth - 20, 20), QrCodeStyle::cardHint(),
                    QStringLiteral("扫一扫上面的二维码"));

    controller->setView(root);
}
