/*
 * Turns a cell into whichever settings row it is given. loadFromNib builds the widgets and notes
 * where the value label stands; initViewWithIndexPath, meant for new and reused cells alike, asks
 * the model which item the path means, resets the labels, the arrow and the selection style, and
 * then applies what is special to that item.
 */
#include "User/MyPages/SetTableViewCell.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Stores/UserDefaults.h"
#include "User/MyPages/SetViewControllerModel.h"
#include "AppShell/Style/AppStyle.h"

using SetCellItem = SetViewControllerModel::Item;

const QString SetTableViewCell::kReuseIdentifier = QStringLiteral("set_identifier");
const QString SetTableViewCell::kSwitchReuseIdentifier = QStringLiteral("set_switch_identifier");

SetTableViewCell* SetTableViewCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new SetTableViewCell(reuseIdentifier);
    buildSetTableViewCell(cell);
    // Read while the label is still where the layout put it, since the invitation code row moves
    // it later.
    cell->telNumberFrame_ = cell->label_tel_number->frame();
    return cell;
}

SetTableViewCell::SetTableViewCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setClipsToBounds(true);
}

void SetTableViewCell::initViewWithIndexPath(const kit::IndexPath& indexPath)
{
    label_title->setHidden(true);
    textLabel()->setFont(AppStyle::Font::body());
    const SetCellItem item = SetViewControllerModel::itemAt(indexPath);
    textLabel()->setText(SetViewControllerModel::title(item));
    imgView_right_arrow->setHidden(!SetViewControllerModel::showsArrow(item));
    // A cell last used for the invitation code still has this label visible, moved and
    // left-aligned, so all three are undone first.
    label_tel_number->setHidden(true);
    label_tel_number->setFrame(telNumberFrame_);
    label_tel_number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSelectionStyle(SelectionStyle::Default);
    switch (item) {
    case SetCellItem::ServiceCall:
        label_tel_number->setText(AppConfig::kServiceHotline);
        label_tel_number->setHidden(false);
        break;
    case SetCellItem::InvitationCode: {
        QRectF frame = telNumberFrame_;
        // moveLeft keeps the width: a label 160 wide now runs from 100 to 260.
        frame.moveLeft(kInvitationCodeX);
        label_tel_number->setFrame(frame);
        label_tel_number->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label_tel_number->setText(SetViewControllerModel::invitationCode(
            UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)));
        label_tel_number->setHidden(false);
        break;
    }
    case SetCellItem::SignOut:
        label_title->setText(QStringLiteral("退出当前账号"));
        label_title->setHidden(false);
        break;
    default: break;
    }
}
