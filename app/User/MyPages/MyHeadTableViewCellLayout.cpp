/*
 * Lays out the head row for both of its states at once: the round picture, the nickname with its
 * arrow, and the two account buttons, which share the nickname's space. Everything is placed from
 * the row height and the page width, then stored in the cell's outlets. The caller decides
 * afterwards which state is visible, so the nickname and the buttons must not be shown together.
 */
#include "User/MyPages/MyHeadTableViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"

namespace {

constexpr double kHeadPictureSize = 60;
constexpr double kHeadMargin = 15;
constexpr double kHeadButtonWidth = 80;
constexpr double kHeadButtonHeight = 32;

// A filled button has a white title on the accent colour, an unfilled one the reverse. Both keep
// the accent border, which gives the white one its outline.
kit::Button* myHeadButton(kit::View* parent, const QRectF& frame, const QString& title, bool filled)
{
    auto* button = new kit::Button(frame);
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::barButton(),
                          filled ? AppStyle::Colour::white : AppStyle::Colour::accent);
    button->setBackgroundColor(filled ? AppStyle::Colour::accent : AppStyle::Colour::white);
    button->setCornerRadius(4);
    button->setBorder(1, AppStyle::Colour::accent);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildMyHeadTableViewCell(MyHeadTableViewCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, MyHeadTableViewCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    // Half of 85 is 42.5, and the views are centred on it: the picture runs from 12.5 to 72.5, the
    // buttons from 26.5 to 58.5.
    const double middle = MyHeadTableViewCell::kRowHeight / 2;

    cell->imgView_head =
        new kit::ImageView(QRectF(kHeadMargin, middle - kHeadPictureSize / 2, kHeadPictureSize, kHeadPictureSize));
    cell->imgView_head->setImage(kit::Image::named(QStringLiteral("my_head_img")));
    kit::Layer round = cell->imgView_head->layer();
    // Half the side as radius turns the square into a circle, and masksToBounds clips the image to
    // it.
    round.cornerRadius = kHeadPictureSize / 2;
    round.masksToBounds = true;
    cell->imgView_head->setLayer(round);
    content->addSubview(cell->imgView_head);

    // 15 + 60 + 12 puts the text at x 87. On a 375-wide page the name is 248 wide and ends at 335,
    // short of the arrow at 352.
    const double textX = kHeadMargin + kHeadPictureSize + 12;
    cell->label_name = AppStyle::label(content, QRectF(textX, middle - 12, width - textX - 40, 24),
                                       AppStyle::TextStyle{AppStyle::Font::title(), AppStyle::Colour::title});

    cell->imgView_right_arrow = new kit::ImageView(QRectF(width - kHeadMargin - 8, middle - 7, 8, 14));
    cell->imgView_right_arrow->setImage(kit::Image::named(QStringLiteral("my_arrow")));
    content->addSubview(cell->imgView_right_arrow);

    cell->btn_login =
        myHeadButton(content, QRectF(textX, middle - kHeadButtonHeight / 2, kHeadButtonWidth, kHeadButtonHeight),
                     QStringLiteral("登录"), true);
    // Starts 12 after the sign-in button's end: 87 + 80 + 12 = 179.
    cell->btn_register = myHeadButton(
        content,
        QRectF(textX + kHeadButtonWidth + 12, middle - kHeadButtonHeight / 2, kHeadButtonWidth, kHeadButtonHeight),
        QStringLiteral("注册"), false);
}
