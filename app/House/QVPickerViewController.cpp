/*
 * Runs a filter panel that shows one column list at a time under its tabs, with the streets of a
 * chosen district laid beside the districts. The create methods make a list on first use, keep it,
 * and hand it to showColumn, which swaps it into mainView and marks its tab. A tapped row comes
 * back as text, model_ turns it into a choice, and post sends the result out as a notification.
 * The delegate hears only of touches outside the lists. District data is read once and kept in
 * model_, from which the list is filled whenever it is made.
 */
#include "House/QVPickerViewController.h"

#include "AppShell/Stores/WebsitemanagementDao.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Window.h"

#include <algorithm>

QVPickerViewController::QVPickerViewController() = default;

QVPickerViewController::~QVPickerViewController()
{
    // The lists' views sit in this panel's view; they go with it, and their delegates with them.
    removeListViews({districtsTable.get(), streetsTable.get(), priceTable.get(), featureTable.get()});
}

// Takes the caller's own pointer and leaves it null, so a second call returns at once. The
// delegate is cut off first, so the panel reports nothing more. The reference then moves into a
// block on the main queue: the call may come from inside one of the panel's own callbacks, and
// destroying the panel there would pull it from under the running method.
void QVPickerViewController::dismiss(std::shared_ptr<QVPickerViewController>& panel)
{
    if (!panel)
        return;
    panel->delegate.reset();
    panel->view()->removeFromSuperview();
    panel->view()->deleteLater();
    kit::dispatch::main([released = std::move(panel)] {});
    panel.reset();
}

void QVPickerViewController::loadView()
{
    buildQVPickerViewController(this);
}

double QVPickerViewController::screenWidth()
{
    return kit::Window::screenSize().width();
}

double QVPickerViewController::screenHeight()
{
    return kit::Window::screenSize().height();
}

void QVPickerViewController::removeListViews(std::initializer_list<FilterColumnTable*> lists)
{
    for (FilterColumnTable* list : lists) {
        // Asking an unloaded list for its view would build a table just to remove it.
        if (list && list->isViewLoaded())
            list->view()->removeFromSuperview();
    }
}

void QVPickerViewController::clearMainView()
{
    if (!mainView)
        return;
    // The column lists belong to the panel; only their views leave.
    for (kit::View* subview : mainView->subviews())
        subview->removeFromSuperview();
}

// The panel is stretched first because columnHeight measures against mainView. Only a list made
// just now is sized here; one made earlier keeps the frame it has.
void QVPickerViewController::showColumn(Model::Column column, FilterColumnTable* list, bool made)
{
    coverToBottom();
    if (made) {
        list->view()->setFrame(QRectF(0, 0, screenWidth(), columnHeight(column, list->entryCount())));
        // Its rows laid out at its height now, so that how far it scrolls is known at once.
        list->tableView()->reloadData();
    }
    const Model::TabPlace tab = Model::tabPlace(column);
    // Tab counts differ between columns, so an indicator with the wrong count is deleted and
    // rebuilt. This relies on the pointer turning null on deletion, as a QPointer does.
    if (indicator && indicator->count() != tab.count)
        delete indicator.data();
    if (!indicator)
        buildQVPickerIndicator(this, tab.count);
    indicator->choose(tab.index);
    // This also takes away a street list left open from the districts, so the new column starts
    // alone.
    clearMainView();
    if (mainView)
        mainView->addSubview(list->view());
}

// Stretches the panel from its top edge to the bottom of its superview, or of the screen when it
// has none, and mainView to the panel's bottom. For a panel at 64 in a 568-point superview the
// height is 504, and a mainView at 40 gets 464. A panel that starts at or below the bottom keeps
// its frame.
void QVPickerViewController::coverToBottom()
{
    kit::View* root = view();
    const kit::View* ground = root->superview();
    const double bottom = ground ? ground->bounds().height() : screenHeight();
    const QRectF frame = root->frame();
    if (bottom > frame.y())
        root->setFrame(QRectF(frame.x(), frame.y(), frame.width(), bottom - frame.y()));
    if (mainView) {
        const QRectF veil = mainView->frame();
        mainView->setFrame(QRectF(veil.x(), veil.y(), screenWidth(), std::max(0.0, root->frame().height() - veil.y())));
    }
}

double QVPickerViewController::columnHeight(Model::Column column, qsizetype entries) const
{
    // One row more than the entries, for "不限": three entries need 4 * 44 = 176 points. Without a
    // mainView this height also stands in for the room available.
    const double rows = Model::kRowHeight * static_cast<double>(entries + 1);
    return Model::columnHeight(column, entries, mainView ? mainView->frame().height() : rows);
}

void QVPickerViewController::post(const Model::Post& post) const
{
    kit::NotificationCenter::defaultCenter().post(post.name, kit::Value(post.text));
}

void QVPickerViewController::initAddressData()
{
    if (addressRequested_)
        return;
    // Raised before the read starts, so opening the districts again while it is under way starts
    // no second one.
    addressRequested_ = true;
    WebsitemanagementDao::readRegionsWithBusinessCircles(kit::guarded(this, [this](const kit::Value& districts) {
        // The model is filled first, as a list made after this moment takes its districts from
        // there. A list already on hand is resized and then reloaded, so its rows are laid out at
        // the new height.
        model_.setDistricts(districts);
        // The column opened before the districts arrived offered "不限" alone; now it lists them.
        if (DistrictsTable* list = districtsTable.get()) {
            const QRectF frame = list->view()->frame();
            list->view()->setFrame(QRectF(
                frame.topLeft(), QSizeF(frame.width(), columnHeight(Model::Column::Area, model_.districts().count()))));
            list->setUpDistrictsArr(model_.districts());
        }
    }));
}

void QVPickerViewController::makeDistrictsTable()
{
    // The request goes out before the table exists. If the answer comes at once, the callback
    // finds no table and the last line here fills it from the model; if it comes later, the
    // callback fills it.
    initAddressData();
    districtsTable = std::make_shared<DistrictsTable>();
    districtsTable->delegate = this;
    districtsTable->setUpDistrictsArr(model_.districts());
}

void QVPickerViewController::createAddressPicker()
{
    // Called for its effect alone: it loads the panel's view before the column is measured and
    // placed.
    view();
    const bool made = !districtsTable;
    if (made) {
        makeDistrictsTable();
    } else {
        // Back to the districts: they take the height of what arrived meanwhile, under the tabs.
        coverToBottom();
        kit::View* list = districtsTable->view();
        list->setFrame(QRectF(list->frame().topLeft(),
                              QSizeF(screenWidth(), columnHeight(Model::Column::Area, districtsTable->entryCount()))));
    }
    showColumn(Model::Column::Area, districtsTable.get(), made);
}

void QVPickerViewController::createPricePicker()
{
    view();
    const bool made = !priceTable;
    if (made) {
        priceTable = std::make_shared<PriceTable>();
        priceTable->setPricesArr(Model::priceBandLabels());
        priceTable->delegate = this;
    }
    showColumn(Model::Column::Price, priceTable.get(), made);
}

// The feature and kind columns share featureTable and differ in the tab they mark. The tags are
// taken only when the table is first made.
void QVPickerViewController::showTags(Model::Column column, const QStringList& tags)
{
    view();
    const bool made = !featureTable;
    if (made) {
        featureTable = std::make_shared<FeatureTable>();
        featureTable->setFeaturesArr(tags);
        featureTable->delegate = this;
    }
    showColumn(column, featureTable.get(), made);
}

void QVPickerViewController::createFeaturePicker()
{
    // Taller than the room (the residential tags on a short screen), the list scrolls.
    showTags(Model::Column::Feature, Model::featureTags(featureType));
}

void QVPickerViewController::createAddPublicRegion(const QRectF&)
{
    view();
    // Set before the list is shown, because a tap passes the model only the row's text and not the
    // column it came from.
    model_.setRegionColumn(true);
    const bool made = !districtsTable;
    if (made)
        makeDistrictsTable();
    showColumn(Model::Column::Region, districtsTable.get(), made);
}

void QVPickerViewController::createAddPublicType(const QRectF&, const QStringList& data)
{
    showTags(Model::Column::Kind, data);
}

void QVPickerViewController::didDistrictsTableSelected(const QString& text)
{
    // The choice can carry a notification, an order to close the streets and a street list to
    // show, each independent of the others. Closing comes before showing, so a choice with both
    // starts from a new list.
    const Model::DistrictChoice choice = model_.chooseDistrict(text);
    if (choice.post)
        post(*choice.post);
    if (choice.closesStreets && streetsTable) {
        removeListViews({streetsTable.get()});
        streetsTable.reset();
    }
    if (!choice.streets)
        return;
    if (!streetsTable) {
        streetsTable = std::make_shared<StreetsTable>();
        streetsTable->delegate = this;
    }
    // The district names stay visible in the column on the left; on the right the streets cover
    // the district column all the way down (a short street list shows its blank ground below its
    // rows), so the chosen district's highlight shows only in its own column.
    const double districtsHeight = districtsTable ? districtsTable->view()->frame().height() : 0;
    // The taller of the two heights wins: streets that need 176 points beside districts of 440 get
    // 440. The frame is set before the rows are loaded, so they are laid out at their final size.
    streetsTable->view()->setFrame(
        QRectF(kStreetListX, 0, screenWidth() - kStreetListX,
               std::max(columnHeight(Model::Column::Area, choice.streets->count()), districtsHeight)));
    streetsTable->setUpStreetsArr(*choice.streets);
    if (mainView)
        mainView->addSubview(streetsTable->view());
}

void QVPickerViewController::didStreetsTableSelected(const QString& text)
{
    post(model_.chooseStreet(text));
}

void QVPickerViewController::didPriceTableSelected(const QString& text)
{
    // The model may return nothing for a price, and then no notification goes out.
    if (const auto chosen = model_.choosePrice(text))
        post(*chosen);
}

void QVPickerViewController::didFeatureTableSelected(const QString& text)
{
    post(model_.chooseFeature(text));
}

void QVPickerViewController::panelTouched(const QPointF& inPanel)
{
    // A touch within the street list, its blank ground included, does not count as outside. The
    // list's bounds are converted to the panel's coordinates, in which the touch is given. The
    // superview check matters because clearMainView removes the view but keeps the list, whose old
    // frame would otherwise still swallow touches.
    if (streetsTable && streetsTable->isViewLoaded()) {
        kit::View* streets = streetsTable->view();
        if (streets->superview() && streets->convertRectToView(streets->bounds(), view()).contains(inPanel))
            return;
    }
    touchedOutsideLists();
}

void QVPickerViewController::touchedOutsideLists()
{
    // The delegate may dismiss the panel from within this call, so nothing after it uses the
    // panel.
    if (auto held = delegate.lock())
        held->touchRemoveQVCityPicker();
}
