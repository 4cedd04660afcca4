/*
 * Builds the page's view tree and hands it to the controller: a table filling the root, and a
 * picture view that waits outside the visible layout until the first section's header asks for it.
 */
#include "House/ProjectRooms/RoomDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageView.h"

void buildRoomDetailViewController(RoomDetailViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(AppStyle::Page::frame(), kit::TableView::Style::Grouped);
    root->addSubview(table);
    const double width = root->frame().width();
    const double height = RoomDetailViewController::kMenuHeight;
    auto* menu = new kit::View(QRectF(0, 0, width, height));
    auto* picture = new kit::ImageView(QRectF(0, 0, width, height));
    picture->setImage(kit::Image::named(QStringLiteral("default_img_640x428")));
    menu->addSubview(picture);
    // Parented without being added as a subview, so the root owns it meanwhile; the controller's
    // QPointer would not keep it alive.
    menu->setParent(root);
    menu->hide();
    controller->mainTable = table;
    controller->menuView = menu;
    controller->setView(root);
}
