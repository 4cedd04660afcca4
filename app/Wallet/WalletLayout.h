#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kit {
class Button;
class TableView;
class TableViewCell;
class ViewController;
class ImageView;
class Label;
class View;
}  // namespace kit

// The controls the wallet's and the referral's layouts share.
namespace WalletLayout {

// A titled bar button: system 15, black (light grey while pressed) on clear, framed with a
// hairline of `border` and rounded by `radius` when a border is given.
kit::Button* barButton(const QString& title, const QSizeF& size, std::optional<QColor> border = std::nullopt,
                       double radius = 0);

// A row's framed button ("分享" of a prize share, "推荐" of a referral project): its title in
// system 14 and the accent colour on clear, framed with a hairline of the bars' line colour and
// rounded by 4, added to `parent`.
kit::Button* framedRowButton(kit::View* parent, const QRectF& frame, const QString& title);

// The red action button of a page ("提现", "提交推荐"): the pictures "btn_red_n" and "btn_red_p",
// a white title, added to `parent`.
kit::Button* redButton(kit::View* parent, const QRectF& frame, const QString& title);
// The red button's picture size.
QSizeF redButtonSize();

// A list of the wallet's pages, added to `parent`: a plain table on the page's grey, its lines
// between rows the full width and none under the last row.
kit::TableView* listTable(kit::View* parent, const QRectF& frame);
// A page that is such a list under the navigation bar: the page's root view and its list.
struct ListPage {
    kit::View* root = nullptr;
    kit::TableView* table = nullptr;
};
ListPage listPage();

// The header of a menu whose navigation bar hides (the wallet, the marketing menu): a red ground
// under the status bar with the back chevron and the title, a head picture of 64 points at
// `avatarTop` and the user's name under it.
struct MenuHeader {
    kit::View* view = nullptr;
    kit::Button* back = nullptr;
    kit::ImageView* avatar = nullptr;
    kit::Label* name = nullptr;
};
MenuHeader menuHeader(double width, double height, const QString& title, double avatarTop);
// Such a menu's page: the grey ground, a grouped table over the whole screen, and its header.
struct MenuPage {
    kit::View* root = nullptr;
    kit::TableView* table = nullptr;
    MenuHeader header;
};
MenuPage menuPage(const QString& title, double headerHeight, double avatarTop);
// Such a menu hides the navigation bar while it shows: hidden as it is about to appear, shown
// again as it is about to disappear.
void hideBarWhileShown(kit::ViewController* screen, bool appearing, bool animated);
// A row of such a menu (reused by "cell"): its picture, its text and a disclosure indicator,
// grey while pressed.
kit::TableViewCell* menuCell(kit::TableView& table, const QString& title, const QString& picture, double height);

}  // namespace WalletLayout
