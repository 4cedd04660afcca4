/*
 * Lays out the add popup at full screen size, with a veil behind a small menu near the right edge.
 * The menu is three rows of equal height: two entries made by one helper, then the cancel button,
 * with a hairline at each boundary.
 */
#include "Assistant/Keeper/BuyHouseAddView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"
#include "Assistant/Keeper/KeeperStyle.h"

namespace {

constexpr double kMenuWidth = 160;
constexpr double kEntryHeight = 44;
constexpr double kMenuTop = 130;  // under the delegation header's add button

kit::Button* menuEntry(kit::View* menu, double y, const QString& picture, const QString& title)
{
    auto* entry = new kit::Button(QRectF(0, y, kMenuWidth, kEntryHeight));
    menu->addSubview(entry);
    // Centres the picture in the row: (44 - 22) / 2 puts it 11 points from the top. The caption
    // starts at 48 and is 104 wide, so it ends 8 points short of the menu's edge.
    auto* mark = new kit::ImageView(QRectF(16, (kEntryHeight - 22) / 2, 22, 22));
    mark->setImage(kit::Image::named(picture));
    mark->setUserInteractionEnabled(false);
    entry->addSubview(mark);
    auto* caption =
        AppStyle::label(entry, QRectF(48, 0, kMenuWidth - 56, kEntryHeight), KeeperStyle::menuEntry(), title);
    // Picture and caption both refuse touches, so a tap on either reaches the entry under them.
    caption->setUserInteractionEnabled(false);
    return entry;
}

}  // namespace

void buildBuyHouseAddView(BuyHouseAddView* popup)
{
    const QSizeF screen = kit::Window::screenSize();
    popup->setFrame(QRectF(QPointF(0, 0), screen));
    popup->setBackgroundColor(AppStyle::Colour::clear);

    // Added before the menu, so the menu lies on top and its taps do not fall on the veil.
    popup->btn_veil = new kit::Button(QRectF(QPointF(0, 0), screen));
    popup->btn_veil->setBackgroundColor(AppStyle::Colour::popVeil);
    popup->addSubview(popup->btn_veil);

    // On a screen 375 points wide the menu starts at 203 and ends at 363, 12 from the edge; its
    // height is 3 * 44 = 132.
    auto* menu = new kit::View(QRectF(screen.width() - kMenuWidth - 12, kMenuTop, kMenuWidth, 3 * kEntryHeight));
    menu->setBackgroundColor(AppStyle::Colour::white);
    menu->setCornerRadius(6);
    menu->setClipsToBounds(true);
    popup->addSubview(menu);
    popup->view_menu = menu;

    popup->btn_delegation = menuEntry(menu, 0, QStringLiteral("keeper_add_delegation"), QStringLiteral("委托找房"));
    auto* line = new kit::View(QRectF(12, kEntryHeight, kMenuWidth - 24, AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::border);
    menu->addSubview(line);
    popup->btn_car = menuEntry(menu, kEntryHeight, QStringLiteral("keeper_add_car"), QStringLiteral("预约看房车"));
    auto* line2 = new kit::View(QRectF(12, 2 * kEntryHeight, kMenuWidth - 24, AppStyle::Metric::hairline));
    line2->setBackgroundColor(AppStyle::Colour::border);
    menu->addSubview(line2);

    popup->btn_close = new kit::Button(QRectF(0, 2 * kEntryHeight, kMenuWidth, kEntryHeight));
    popup->btn_close->setTitle(QStringLiteral("取消"));
    AppStyle::buttonTitle(popup->btn_close, AppStyle::Font::button(), AppStyle::Colour::muted);
    menu->addSubview(popup->btn_close);
}
