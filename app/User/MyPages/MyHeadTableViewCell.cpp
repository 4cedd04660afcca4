/*
 * Runs the my tab's first row: it makes the cell, switches it between its signed-in and signed-out
 * looks, and opens a screen from either of its buttons. The account is read from the stored
 * defaults on each fill, so the cell keeps no copy of it. It holds no reference to its controller
 * either; a tap climbs the responder chain to find the tab and its navigation stack.
 */
#include "User/MyPages/MyHeadTableViewCell.h"

#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/MyPages/MyViewController.h"
#include "User/MyPages/MyViewControllerModel.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

const QString MyHeadTableViewCell::kReuseIdentifier = QStringLiteral("MyHead_identifier");

MyHeadTableViewCell* MyHeadTableViewCell::loadFromNib()
{
    auto* cell = new MyHeadTableViewCell();
    buildMyHeadTableViewCell(cell);
    // Connected once, after the layout has filled the outlets; initCellView, which runs again on
    // reuse, leaves the taps alone.
    kit::onTap(cell->btn_login, cell, &MyHeadTableViewCell::loginAction);
    kit::onTap(cell->btn_register, cell, &MyHeadTableViewCell::registerAction);
    return cell;
}

MyHeadTableViewCell::MyHeadTableViewCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

void MyHeadTableViewCell::initCellView(bool signedIn)
{
    // All four views are set in both states, because a reused cell still has the visibility of its
    // last fill.
    imgView_right_arrow->setHidden(!signedIn);
    label_name->setHidden(!signedIn);
    btn_login->setHidden(signedIn);
    btn_register->setHidden(signedIn);
    // The row is reused from one account to the next: a picture shown or still loading is the
    // last account's, so nobody's picture and an account without one show the placeholder.
    const kit::Image placeholder = kit::Image::named(QStringLiteral("my_head_img"));
    // Signed out, an empty value stands in for the account, so a login record that is still stored
    // is not shown.
    const kit::Value loginData =
        signedIn ? UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData) : kit::Value();
    const QString address = MyViewControllerModel::headPictureAddress(loginData, ApiServerRoot());
    if (address.isEmpty()) {
        // Setting the placeholder alone would not do: a load still running could replace it later.
        kit::cancelCurrentImageLoad(imgView_head);
        imgView_head->setImage(placeholder);
    } else {
        kit::setImageWithURL(imgView_head, QUrl(address), placeholder);
    }
    if (signedIn)
        label_name->setText(MyViewControllerModel::nicknameText(loginData));
}

namespace {

// Pushes `screen` on the stack of the my tab that shows `cell`; nothing without one.
void pushFromMyTab(MyHeadTableViewCell* cell, const std::shared_ptr<kit::ViewController>& screen)
{
    // The climb ends at the first my tab found. If that tab has no navigation stack, or the cell
    // is in no such tab, nothing is pushed and the new screen is released with its last shared
    // pointer.
    for (kit::Responder* responder = cell; responder; responder = responder->nextResponder()) {
        auto* myTab = dynamic_cast<MyViewController*>(responder);
        if (!myTab)
            continue;
        if (kit::NavigationController* navigation = myTab->navigationController()) {
            screen->hidesBottomBarWhenPushed = true;
            navigation->pushViewController(screen, true);
        }
        return;
    }
}

}  // namespace

void MyHeadTableViewCell::loginAction()
{
    pushFromMyTab(this, std::make_shared<LoginViewController>());
}

void MyHeadTableViewCell::registerAction()
{
    pushFromMyTab(this, std::make_shared<RegistViewController>());
}
