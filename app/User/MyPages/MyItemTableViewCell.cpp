/*
 * Fills an entry row of the my tab with the icon and title the model gives for its section, shown
 * in the cell's built-in views instead of the layout's own.
 */
#include "User/MyPages/MyItemTableViewCell.h"

#include "User/MyPages/MyViewControllerModel.h"
#include "AppShell/Style/AppStyle.h"

const QString MyItemTableViewCell::kReuseIdentifier = QStringLiteral("MyItem_identifier");

MyItemTableViewCell* MyItemTableViewCell::loadFromNib()
{
    auto* cell = new MyItemTableViewCell();
    buildMyItemTableViewCell(cell);
    return cell;
}

MyItemTableViewCell::MyItemTableViewCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

void MyItemTableViewCell::initViewWithIndexPath(const kit::IndexPath& indexPath, bool signedIn)
{
    imgView_head->setHidden(true);
    label_name->setHidden(true);
    textLabel()->setFont(AppStyle::Font::body());
    // Only the section is looked up. signedIn must be the value the table counted its sections
    // with, or the index could name another entry.
    const MyViewControllerModel::Row& row = MyViewControllerModel::rowAt(indexPath.section, signedIn);
    imageView()->setImage(kit::Image::named(row.icon));
    textLabel()->setText(row.title);
}
