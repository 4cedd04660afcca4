/*
 * Builds the basic-facts page and draws one fact into a cell, taking the texts, offsets and widths
 * from the model. The page builder runs once per controller; the row filler runs for each cell
 * shown and can be repeated on the same cell, because it first removes what it added before. That
 * works only while every view it adds goes through factView.
 */
#include "House/ProjectPage/HouseBasicInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "House/ProjectPage/ProjectPageStyle.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

namespace {

// Marks the views a row adds for its fact, so that a reused row takes away only those.
constexpr const char* kFactView = "quvanFactView";

// Returns the view with its own type, so callers can go on to set an image or a colour. A view
// added without this mark would stay in a reused cell and pile up.
template <class View>
View* factView(kit::TableViewCell* cell, View* view)
{
    view->setProperty(kFactView, true);
    cell->contentView()->addSubview(view);
    return view;
}

}  // namespace

void buildHouseBasicInfoViewController(HouseBasicInfoViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    // Only the top edge moves, so the table loses 10 points of height and its bottom stays on the
    // page's.
    auto* table = new kit::TableView(AppStyle::Page::frame().adjusted(0, 10, 0, 0));
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}

void fillHouseBasicInfoRow(kit::TableViewCell* cell, const HouseBasicInfoViewControllerModel& model, int row)
{
    // The row's own views of the fact it showed before go; the cell's standard ones stay.
    for (kit::View* old : cell->contentView()->subviews()) {
        if (!old->property(kFactView).toBool())
            continue;
        old->removeFromSuperview();
        // Deletion is left to the event loop; taking the view out of the cell is what clears the
        // row immediately.
        old->deleteLater();
    }
    const double width = AppStyle::Page::frame().width();
    const double y = HouseBasicInfoViewControllerModel::textTop(row);
    const AppStyle::TextStyle caption = ProjectPageStyle::factCaption();
    auto* captionLabel =
        factView(cell,
                 new LIXCustomizeLabel(QRectF(15, y, model.captionWidth(row), 20),
                                       HouseBasicInfoViewControllerModel::captions()[row], caption.font));
    captionLabel->setTextColor(caption.colour);
    if (row == HouseBasicInfoViewControllerModel::kLicenceRow) {
        // An incomplete model gives no picture at all, while a complete one without an address
        // gets the placeholder.
        if (model.complete()) {
            auto* picture = factView(cell, new kit::ImageView(QRectF(95, 0, 180, 110)));
            const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180"));
            const QString address = model.licencePictureAddress();
            if (address.isEmpty())
                picture->setImage(placeholder);
            else
                kit::setImageWithURL(picture, QUrl(address), placeholder);
        }
    } else {
        // Values start at 85, where the 70-point caption from 15 ends, and run to the page's right
        // edge.
        factView(cell,
                 new LIXCustomizeLabel(QRectF(85, y, width - 85, 20), model.valueAt(row),
                                       ProjectPageStyle::factCaption().font));
    }
    if (HouseBasicInfoViewControllerModel::closesGroup(row)) {
        auto* line = factView(cell, new kit::View(QRectF(15, 29, width - 15, 1)));
        line->setBackgroundColor(AppStyle::Colour::paleLine());
    }
}
