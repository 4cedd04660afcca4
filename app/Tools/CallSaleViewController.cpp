#include "Tools/CallSaleViewController.h"

#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "IMChat/ChatScreen/ChatViewController.h"
#include "kit/foundation/Log.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

#include <QUrl>

using kit::Value;

const QString CallSaleCell::kReuseIdentifier = QStringLiteral("callSaleCellCellIdentifier");
const QString CallSaleCell::kPlaceholder = QStringLiteral("defaultPerson.png");
const QString CallSaleViewController::kTitle = QStringLiteral("置业顾问列表");
const QString CallSaleViewController::kOfflineText = QStringLiteral("当前置业顾问不在线！！！");

// --- The row

CallSaleCell::CallSaleCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

CallSaleCell* CallSaleCell::loadFromNib()
{
    auto* cell = new CallSaleCell();
    buildCallSaleCell(cell);
    return cell;
}

QString CallSaleCell::changeString(const Value& value, const QString& prefix, const QString& fallback)
{
    const QString text = value.isString() ? value.toString() : value.description();
    if (value.isNothing() || text.isEmpty() || text == u"<null>" || text == u"(null)")
        return prefix + fallback;
    return prefix + text;
}

QString CallSaleCell::avatarAddress(const Value& headimg)
{
    const QString path = changeString(headimg, QString(), QString());
    return path.isEmpty() ? QString() : GlobalMethods::imageUrlString(path);
}

void CallSaleCell::loadDatas(const Value& data)
{
    data_ = data;
    username->setText(changeString(data[QStringLiteral("username")], QString(), QString()));
    const QString address = avatarAddress(data[QStringLiteral("headimg")]);
    if (address.isEmpty())
        headimg->setImage(kit::Image::named(kPlaceholder));
    else
        kit::setImageWithURL(headimg, QUrl(address), kit::Image::named(kPlaceholder));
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
    AppStyle::dressPushedScreen(this, kTitle, 120);
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
}

QString CallSaleViewController::headerText() const
{
    return QStringLiteral("共%1个职业顾问(当前在线)").arg(datas_.count());
}

int CallSaleViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(datas_.count());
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
    auto* label =
        new LIXCustomizeLabel(QRectF(10, 5, view()->frame().width() - 20, 21), headerText(), kit::Font::system(15));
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
    cell->setDelegate(this);
    cell->loadDatas(datas_.at(indexPath.row));
    return cell;
}

void CallSaleViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void CallSaleViewController::selectCallPhone(const Value& tel)
{
    const Value phone = GlobalMethods::changgeStr(tel);
    const QString number = phone.isString() ? phone.toString() : phone.description();
    if (number.isEmpty() || number == u"<null>") {
        kit::StatusHUD::showErrorWithStatus(kOfflineText);
        return;
    }
    callPhone(number);
}

void CallSaleViewController::callPhone(const QString& tel)
{
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:") + tel));
}

void CallSaleViewController::selectUserChat(const Value& username)
{
    kit::log(QStringLiteral("在线顾问%1").arg(username.description()));
    const QString name = username.isString() ? username.toString() : QString();
    kit::NavigationController* navigation = navigationController();
    if (!navigation || name.isEmpty())
        return;
    auto chat = std::make_shared<ChatViewController>();
    chat->setToUser(name);
    navigation->pushViewController(chat, true);
}
