/*
 * Places the widgets of a project row by fixed offsets from the left edge and from the page width,
 * and stores them in the cell's outlets. It must run before showProject, which writes through
 * those outlets.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "User/MyLists/MyListsStyle.h"
#include "User/MyLists/ProjectFollowRow.h"

void buildProjectFollowRow(ProjectFollowRow* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, ProjectFollowRow::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setClipsToBounds(true);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    auto* picture = new kit::ImageView(QRectF(10, 9, 100, 80));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    c->addSubview(picture);
    cell->imgV = picture;
    cell->nameLabel = AppStyle::label(c, QRectF(120, 10, width - 130, 22), MyListsStyle::followedName());
    cell->addressLabel = AppStyle::label(c, QRectF(120, 38, width - 130, 18), MyListsStyle::followedAddress());
    // Narrower than the two labels above to leave room for the button: at width 320 the price ends
    // at 230 and the button starts at 236.
    cell->priceLabel = AppStyle::label(c, QRectF(120, 64, width - 210, 20), MyListsStyle::followedPrice());
    auto* button = new kit::Button(QRectF(width - 84, 58, 74, 28));
    AppStyle::buttonTitle(button, MyListsStyle::followButton().font, MyListsStyle::followButton().colour);
    button->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    button->setBorder(1, AppStyle::Colour::orange);
    button->setCornerRadius(2);
    // Keeps the margin of 10 to the right of the button when the content view changes width.
    button->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    c->addSubview(button);
    cell->focusBtn = button;
    // A starting title is needed because showProject leaves the title alone for a project without
    // a follow flag.
    cell->focusBtn->setTitle(ProjectFollowRow::kFollowTitle);
}
