/*
 * Makes and fills one row of a list of share rewards. loadFromNib creates the cell and passes it
 * to buildMyShareCell, which lays out fixed views for a 320-point-wide row and keeps the changing
 * ones in the cell's outlets; loadDatas then writes one item into those outlets. The outlets are
 * null until the layout has run, so the layout has to come before the data.
 */
#include "Wallet/Wallet/MyShareCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "Wallet/Wallet/WalletStyle.h"

#include <QUrl>

using kit::Value;

const QString MyShareCell::kPlaceholder = QStringLiteral("default_img_220x180");

MyShareCell* MyShareCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MyShareCell(reuseIdentifier);
    buildMyShareCell(cell);
    return cell;
}

MyShareCell::MyShareCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void MyShareCell::loadDatas(const Value& item)
{
    // An item that is not a dictionary is read as an empty one, so its fields take the same path
    // as missing keys.
    const Value row = item.isDictionary() ? item : Value::dictionary();
    buildingName->setText(CellText::changeString(row[QStringLiteral("title")]));
    Prize->setText(CellText::changeString(row[QStringLiteral("award")]));
    forwardingNumber->setText(CellText::changeString(row[QStringLiteral("awardnumber")]));
    viewedNumber->setText(CellText::changeString(row[QStringLiteral("looknum")]));
    // `imgrul` is the picture's whole address.
    const Value address = row[QStringLiteral("imgrul")];
    const kit::Image placeholder = kit::Image::named(kPlaceholder);
    // A reused cell may still hold its former row's picture, so the image is set on this path too,
    // with an empty address and the placeholder.
    if (CellText::isEmpty(address))
        kit::setImageWithURL(buildingImage, QUrl(), placeholder);
    else
        kit::setImageWithURL(buildingImage, QUrl(CellText::textOf(address)), placeholder);
}

void buildMyShareCell(MyShareCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, MyShareCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* pressed = new kit::View(QRectF(0, 0, 320, MyShareCell::kRowHeight));
    pressed->setBackgroundColor(AppStyle::Colour::selectedRow);
    cell->setSelectedBackgroundView(pressed);
    kit::View* c = cell->contentView();
    // The picture fixes the row height: 10 above, 93 high and 10 below make the 113 of kRowHeight.
    cell->buildingImage = UnitTypeStrip::picture(c, QRectF(10, 10, 120, 93));
    cell->buildingName = AppStyle::label(c, QRectF(140, 10, 170, 22), WalletStyle::rowTitle());
    // Captions get no outlet because loadDatas leaves them alone. Each value starts where its
    // caption ends: 140 + 40 = 180 here, 140 + 70 = 210 for the two counts.
    AppStyle::label(c, QRectF(140, 36, 40, 20), WalletStyle::shareFieldName(), QStringLiteral("奖品："));
    cell->Prize = AppStyle::label(c, QRectF(180, 36, 130, 20), WalletStyle::sharePrize());
    AppStyle::label(c, QRectF(140, 60, 70, 20), WalletStyle::shareFieldName(), QStringLiteral("转发次数："));
    cell->forwardingNumber = AppStyle::label(c, QRectF(210, 60, 100, 20), WalletStyle::shareFieldValue());
    AppStyle::label(c, QRectF(140, 82, 70, 20), WalletStyle::shareFieldName(), QStringLiteral("浏览次数："));
    cell->viewedNumber = AppStyle::label(c, QRectF(210, 82, 100, 20), WalletStyle::shareFieldValue());
}
