/*
 * Makes the controls and page skeletons that the wallet's layouts share. The smaller builders feed
 * the larger ones: listPage puts a listTable on a page root, and menuPage pairs a grouped table
 * with a menuHeader. Builders that take a parent add their view to it; the bar button, the menu
 * header and the page roots are returned unattached, for the caller to place.
 */
#include "Wallet/WalletLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "Wallet/Wallet/WalletStyle.h"

namespace WalletLayout {

// The size sets only the bounds, at origin 0, 0. Without a border the radius has no effect, since
// both are applied together.
kit::Button* barButton(const QString& title, const QSizeF& size, std::optional<QColor> border, double radius)
{
    auto* button = new kit::Button(QRectF(QPointF(0, 0), size));
    AppStyle::buttonTitle(button, AppStyle::Font::barButton(), AppStyle::Colour::black);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::placeholderText, kit::Control::Highlighted);
    button->setBackgroundColor(AppStyle::Colour::clear);
    if (border) {
        button->setBorder(AppStyle::Metric::hairline, *border);
        button->setCornerRadius(radius);
    }
    return button;
}

kit::Button* framedRowButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, WalletStyle::framedButton().font, WalletStyle::framedButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(AppStyle::Colour::clear);
    button->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

QSizeF redButtonSize()
{
    // Read from the picture, so a caller that sizes its frame with this follows the artwork when
    // it changes.
    return kit::Image::named(QStringLiteral("btn_red_n")).size();
}

kit::Button* redButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    // The pressed picture applies to the highlighted state only; the title keeps one colour in
    // both.
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Highlighted);
    AppStyle::buttonTitle(button, WalletStyle::redButton().font, WalletStyle::redButton().colour);
    button->setTitle(title);
    parent->addSubview(button);
    return button;
}

MenuHeader menuHeader(double width, double height, const QString& title, double avatarTop)
{
    MenuHeader header;
    header.view = new kit::View(QRectF(0, 0, width, height));
    header.view->setBackgroundColor(AppStyle::Colour::accent);
    // Its middle, 27 + 15 = 42, is also the middle of the title below, 20 + 22.
    header.back = new kit::Button(QRectF(10, 27, 30, 30));
    header.back->setImage(kit::Image::named(QStringLiteral("back_white")));
    header.view->addSubview(header.back);
    // Leaves 60 free on both sides, so the title stays centred on the screen and clear of the back
    // button, which ends at 40.
    AppStyle::label(header.view, QRectF(60, 20, width - 120, 44),
                    {AppStyle::Font::navigationTitle(), AppStyle::Colour::white, Qt::AlignCenter}, title);
    // Centred across: at a width of 320 it starts at 128.
    header.avatar = new kit::ImageView(QRectF((width - 64) / 2, avatarTop, 64, 64));
    header.avatar->setImage(kit::Image::named(QStringLiteral("wallet_head")));
    // Half of the 64 point side, which makes a circle; the clipping cuts the picture to that
    // shape.
    header.avatar->setCornerRadius(32);
    header.avatar->setClipsToBounds(true);
    header.view->addSubview(header.avatar);
    // Starts 14 under the picture: avatarTop + 64 + 14. It is left without text for the caller to
    // fill.
    header.name = AppStyle::label(header.view, QRectF(20, avatarTop + 78, width - 40, 30), WalletStyle::menuName());
    return header;
}

kit::TableView* listTable(kit::View* parent, const QRectF& frame)
{
    auto* table = new kit::TableView(frame);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    // A plain table draws separator lines for empty rows down to its bottom edge; a footer, even
    // one of zero height, stops them after the last row.
    table->setTableFooterView(new kit::View(QRectF(0, 0, frame.width(), 0)));
    parent->addSubview(table);
    return table;
}

ListPage listPage()
{
    ListPage page;
    page.root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    // The table takes the page frame, while menuPage below uses the whole frame of the root.
    page.table = listTable(page.root, AppStyle::Page::frame());
    return page;
}

MenuPage menuPage(const QString& title, double headerHeight, double avatarTop)
{
    MenuPage page;
    page.root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    // The whole screen: a menu page hides the navigation bar and draws its own header.
    const QRectF screen = page.root->frame();
    page.table = new kit::TableView(screen, kit::TableView::Style::Grouped);
    page.table->setBackgroundColor(AppStyle::Colour::page);
    page.root->addSubview(page.table);
    // Measured from the screen's width but not added to the table or the root: the caller gets it
    // in the struct and puts it in place.
    page.header = menuHeader(screen.width(), headerHeight, title, avatarTop);
    return page;
}

// The appearing flag serves directly as the hidden flag: true hides the bar, false brings it back.
// Outside a navigation controller nothing happens.
void hideBarWhileShown(kit::ViewController* screen, bool appearing, bool animated)
{
    if (kit::NavigationController* navigation = screen->navigationController())
        navigation->setNavigationBarHidden(appearing, animated);
}

kit::TableViewCell* menuCell(kit::TableView& table, const QString& title, const QString& picture, double height)
{
    const QString identifier = QStringLiteral("cell");
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(identifier);
    // What the rows have in common is set once, when a cell is made, and the height is used only
    // here, for the pressed background. Rows that share this identifier in a table are therefore
    // expected to share a height as well.
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, identifier);
        auto* pressed = new kit::View(QRectF(0, 0, table.frame().width(), height));
        pressed->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(pressed);
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->textLabel()->setFont(WalletStyle::menuRow().font);
        cell->textLabel()->setTextColor(WalletStyle::menuRow().colour);
    }
    // Set on each call, because a reused cell still carries the text and picture of its former
    // row.
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(picture));
    return cell;
}

}  // namespace WalletLayout
