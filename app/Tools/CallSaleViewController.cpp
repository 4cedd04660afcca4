/*
 * Lists the consultants held by the model, one row each under a header with their number, and
 * turns the two buttons of a row into a phone call or a chat. The table asks this screen for rows,
 * a cell keeps the record it was filled with, and a tap passes that record's phone or user name
 * back through the cell's weak delegate. The records should be set before the table first loads,
 * as nothing here reloads it.
 */
#include "Tools/CallSaleViewController.h"
#include "AppShell/Widgets/CallPrompt.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "kit/foundation/Log.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "Tools/ToolsStyle.h"

#include <QUrl>

using kit::Value;

const QString CallSaleCell::kReuseIdentifier = QStringLiteral("callSaleCellCellIdentifier");

// --- The row

CallSaleCell::CallSaleCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

CallSaleCell* CallSaleCell::loadFromNib()
{
    auto* cell = new CallSaleCell();
    buildCallSaleCell(cell);
    return cell;
}

void CallSaleCell::loadDatas(const Value& data)
{
    // Kept because the taps read the phone and user name from it later, so a reused cell acts for
    // the record it shows now, not for the one it was made with.
    data_ = data;
    username->setText(CallSaleViewControllerModel::nameText(data));
    const QString address = CallSaleViewControllerModel::avatarAddress(data);
    // Without an address no load is started: the placeholder is set at once, which also replaces
    // the avatar a reused cell still shows.
    if (address.isEmpty())
        headimg->setImage(kit::Image::named(CallSaleViewControllerModel::kPlaceholder));
    else
        kit::setImageWithURL(headimg, QUrl(address), kit::Image::named(CallSaleViewControllerModel::kPlaceholder));
    // This runs on each reuse of the cell, so the taps are connected the first time only; a row
    // filled three times still has one connection for each button.
    if (!bound_) {
        bound_ = true;
        kit::onTap(callButton, this, &CallSaleCell::callPhone);
        kit::onTap(chatButton, this, &CallSaleCell::toChat);
    }
}

void CallSaleCell::callPhone()
{
    if (CallSaleCellDelegate* delegate = delegate_.get())
        delegate->selectCallPhone(data_[QStringLiteral("tel")]);
}

void CallSaleCell::toChat()
{
    if (CallSaleCellDelegate* delegate = delegate_.get())
        delegate->selectUserChat(data_[QStringLiteral("username")]);
}

// --- The screen

CallSaleViewController::CallSaleViewController() = default;

void CallSaleViewController::loadView()
{
    buildCallSaleViewController(this);
}

void CallSaleViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, CallSaleViewControllerModel::kTitle, 120);
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
}

int CallSaleViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.count();
}

double CallSaleViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double CallSaleViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return kHeaderHeight;
}

kit::View* CallSaleViewController::viewForHeaderInSection(kit::TableView& tableView, int)
{
    auto* header = new kit::View(QRectF(0, 0, tableView.frame().width(), kHeaderHeight));
    header->setBackgroundColor(AppStyle::Colour::consultantHeader);
    auto* label = new LIXCustomizeLabel(QRectF(10, 5, view()->frame().width() - 20, 21), model_.headerText(),
                                        ToolsStyle::consultantHeader().font);
    label->setBackgroundColor(AppStyle::Colour::consultantHeader);
    header->addSubview(label);
    return header;
}

kit::TableViewCell* CallSaleViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    auto* cell =
        qobject_cast<CallSaleCell*>(tableView.dequeueReusableCellWithIdentifier(CallSaleCell::kReuseIdentifier));
    if (!cell)
        cell = CallSaleCell::loadFromNib();
    // Set on reused cells too; without a delegate a tap on either button does nothing.
    cell->setDelegate(this);
    cell->loadDatas(model_.row(indexPath.row));
    return cell;
}

void CallSaleViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void CallSaleViewController::selectCallPhone(const Value& tel)
{
    const QString address = CallSaleViewControllerModel::callAddress(tel);
    // An empty address stands for a consultant without a phone; the notice is shown then, and
    // nothing is opened.
    if (address.isEmpty())
        CallPrompt::cannotCall(CallSaleViewControllerModel::kOfflineText);
    else
        kit::UrlOpener::open(QUrl(address));
}

void CallSaleViewController::selectUserChat(const Value& username)
{
    kit::log(QStringLiteral("在线顾问%1").arg(username.description()));
    const QString name = CallSaleViewControllerModel::chatUser(username);
    kit::NavigationController* navigation = navigationController();
    // Without a navigation controller there is nothing to push on, and a record without a usable
    // name has nobody to chat with; the tap then leaves only the log line.
    if (!navigation || name.isEmpty())
        return;
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(name);
    navigation->pushViewController(chat, true);
}
