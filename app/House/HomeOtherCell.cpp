/*
 * Lays out two kinds of news row from the page's width, each with a half-point line along its
 * bottom edge. The constructors place the views and keep them in public members, which the table's
 * owner fills for each row.
 */
#include "House/HomeOtherCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseStyle.h"

HomeOtherCell::HomeOtherCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
    const double width = AppStyle::Page::frame().width();
    setFrame(QRectF(0, 0, width, 44));
    setBackgroundColor(AppStyle::Colour::white);

    auto* badge = new kit::ImageView(QRectF(12, 13, 34, 18));
    contentView()->addSubview(badge);
    label_type = badge;

    // Starts at 54 and leaves 12 points free on the right: on a page 320 wide it is 254 wide and
    // ends at 308.
    auto* title = new kit::Label(QRectF(54, 0, width - 66, 44));
    title->setFont(AppStyle::Font::body());
    title->setNumberOfLines(1);
    contentView()->addSubview(title);
    label_title = title;

    // Ends exactly at the row's height of 44 and stretches when the cell gets wider.
    auto* line = new kit::ImageView(QRectF(12, 43.5, width - 12, 0.5));
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    contentView()->addSubview(line);
    img_line = line;
}

HomeFirstNewsCell::HomeFirstNewsCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
    const double width = AppStyle::Page::frame().width();
    setFrame(QRectF(0, 0, width, 90));
    picImageView = new kit::ImageView(QRectF(12, 10, 90, 70));
    contentView()->addSubview(picImageView);
    typeLab = AppStyle::label(contentView(), QRectF(112, 10, 40, 18), HouseStyle::otherNewsKind());
    // 156 + (width - 168) leaves the same 12 points on the right as the summary below.
    titleLab = AppStyle::label(contentView(), QRectF(156, 10, width - 168, 18), HouseStyle::otherNewsTitle());
    contentLab = new kit::Label(QRectF(112, 34, width - 124, 44));
    contentLab->setFont(AppStyle::Font::caption());
    contentLab->setNumberOfLines(2);
    contentView()->addSubview(contentLab);
    imgView_line = new kit::ImageView(QRectF(12, 89.5, width - 12, 0.5));
    contentView()->addSubview(imgView_line);
}
