/*
 * Builds the one layout shared by the online result pages: a banner with mark, message and note,
 * then the order rows, then one or two buttons. The page's result picks the texts and the mark's
 * colour, so it must be settled before the view loads.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"

void buildOnlinePayResultVC(OnlinePayResultVC* page)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    double y = AppStyle::Metric::navigationBarBottom;

    auto* banner = new kit::View(QRectF(0, y, width, 110));
    banner->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(banner);
    const bool success = page->isSuccess();
    const PayResultPageModel::OnlineTexts texts = PayResultPageModel::onlineTexts(success);
    // Centred across the banner: at a width of 375 the mark starts at 173.5. The radius of 14,
    // half its side, makes it a circle.
    auto* mark = new kit::ImageView(QRectF((width - 28) / 2, 18, 28, 28));
    mark->setImage(kit::Image::named(texts.mark));
    mark->setBackgroundColor(success ? AppStyle::Colour::queueIcon : AppStyle::Colour::price);
    mark->setCornerRadius(14);
    banner->addSubview(mark);
    page->label_resultMessage =
        AppStyle::label(banner, QRectF(0, 56, width, 26), PaymentStyle::resultMessage(), texts.message);
    AppStyle::label(banner, QRectF(0, 82, width, 20), PaymentStyle::resultNote(), texts.note);
    // The banner's height of 110 plus a gap of 10.
    y += 120;

    y += buildPayResultOrder(page, root, y, success) + 20;

    // Without a second try there is just the closing button, and btn_payAgain stays null.
    if (!texts.paysAgain) {
        page->btn_back = DealLayout::actionButton(root, y, QStringLiteral("完成"));
    } else {
        page->btn_payAgain = DealLayout::actionButton(root, y, QStringLiteral("重新支付"));
        // Starts 54 below the top of the pay button, in a muted colour so that paying again stands
        // out.
        page->btn_back = DealLayout::actionButton(root, y + 54, QStringLiteral("返回"));
        page->btn_back->setBackgroundColor(AppStyle::Colour::submitOff);
    }
    page->setView(root);
}
