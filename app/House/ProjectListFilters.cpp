/*
 * Turns touches on the filter tabs and the panel's choices into the keys of a list's request.
 * attach() has to come first, as touches do nothing without a screen. A choice arrives as a
 * notification, passes the marker check, sets its key, and ends in finishChoice(), which renames
 * the tab, closes the panel by touching the open tab again, and tells the list last.
 */
#include "House/ProjectListFilters.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/FilterTabBar.h"
#include "kit/foundation/NotificationCenter.h"

namespace {

const QString kArrowOpen = QStringLiteral("down_select_p.png");
const QString kArrowClosed = QStringLiteral("down_select_n.png");

}  // namespace

ProjectListFilters::ProjectListFilters(Options options) : options_(std::move(options)) {}

void ProjectListFilters::attach(kit::ViewController* screen, kit::WeakDelegate<QVPickerDelegate> delegate,
                                const std::array<Tab, 3>& tabs, std::function<void()> chosen)
{
    screen_ = screen;
    delegate_ = std::move(delegate);
    tabs_ = tabs;
    chosen_ = std::move(chosen);
    // For the list's whole life: choices made after a return from a pushed screen still count.
    auto& center = kit::NotificationCenter::defaultCenter();
    // The three callbacks capture `this`, so this object has to outlive their registration, which
    // is made in the screen's name. A second attach() would register them again.
    center.addObserver(screen, QVPickerViewController::kAreaChoiceNotification,
                       [this](const kit::Notification& n) { areaChosen(n.object); });
    center.addObserver(screen, QVPickerViewController::kPriceChoiceNotification,
                       [this](const kit::Notification& n) { priceChosen(n.object); });
    center.addObserver(screen, QVPickerViewController::kFeatureChoiceNotification,
                       [this](const kit::Notification& n) { featureChosen(n.object); });
}

kit::ImageView* ProjectListFilters::arrowFor(unsigned type) const
{
    // Picker types count from 1 and the array from 0, so type 2 reads tabs_[1]. The result is null
    // for other types and for an arrow already destroyed, hence the tests at the callers.
    return type >= 1 && type <= 3 ? tabs_[type - 1].arrow.data() : nullptr;
}

kit::Label* ProjectListFilters::titleFor(unsigned type) const
{
    return type >= 1 && type <= 3 ? tabs_[type - 1].title.data() : nullptr;
}

void ProjectListFilters::buildColumn(unsigned type)
{
    switch (type) {
    case QVPickerViewController::AreaPicker: panel_->createAddressPicker(); break;
    case QVPickerViewController::PricePicker: panel_->createPricePicker(); break;
    default:
        // The feature type has to be set before the column is created, since it decides which tags
        // are offered.
        panel_->setFeatureType(featureType_);
        panel_->createFeaturePicker();
        break;
    }
}

// Has three outcomes. With no panel it opens one; with the panel on another column it switches; on
// the same column it closes. Touching 1, 2 and 2 again opens the area column, switches to price,
// then closes.
void ProjectListFilters::tabTouched(unsigned type)
{
    if (!screen_)
        return;
    if (!panel_) {
        if (kit::ImageView* arrow = arrowFor(type))
            arrow->setImage(kit::Image::named(kArrowOpen));
        panel_ = std::make_shared<QVPickerViewController>();
        panel_->setDelegate(delegate_);
        panel_->setQvPickerType(type);
        panel_->view()->setFrame(options_.panelFrame(type));
        screen_->view()->addSubview(panel_->view());
        buildColumn(type);
    } else if (panel_->qvPickerType == type) {
        close();
        return;
    } else {
        // Sets all three arrows rather than just the two that change, so the column shown before
        // need not be remembered.
        for (unsigned other : {1u, 2u, 3u}) {
            if (kit::ImageView* arrow = arrowFor(other))
                arrow->setImage(kit::Image::named(other == type ? kArrowOpen : kArrowClosed));
        }
        panel_->setQvPickerType(type);
        buildColumn(type);
    }
    panel_->setChooseType(1);
}

void ProjectListFilters::close()
{
    if (!panel_)
        return;
    // The panel knows which column is open, so the arrow is reset before the panel is dismissed.
    if (kit::ImageView* arrow = arrowFor(panel_->qvPickerType))
        arrow->setImage(kit::Image::named(kArrowClosed));
    QVPickerViewController::dismiss(panel_);
}

bool ProjectListFilters::takesChoice() const
{
    if (UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::BuildingDishScreening).toString() !=
        options_.listMarker)
        return false;
    UserDefaults::writeUserDefaultObjectValue(options_.listMarker, UserDefaultKey::BuildingDishScreening);
    return true;
}

void ProjectListFilters::areaChosen(const kit::Value& object)
{
    if (!takesChoice())
        return;
    // The area title is read from the panel here, before finishChoice() closes it; without a panel
    // the filter is worked out with no title.
    const auto filter = QVPickerViewControllerModel::areaFilter(
        CellText::changeString(object), UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid),
        options_.anyDistrictKey, panel_ ? std::optional(panel_->areaTitle()) : std::nullopt);
    areakey_ = filter.key;
    finishChoice(QVPickerViewController::AreaPicker, filter.title);
}

void ProjectListFilters::priceChosen(const kit::Value& object)
{
    if (!takesChoice())
        return;
    const QString choice = CellText::changeString(object);
    // A choice with no key keeps the earlier pricekey_, while the tab's title and the list's
    // callback still follow.
    if (const auto key = QVPickerViewControllerModel::priceKeyForBand(choice))
        pricekey_ = *key;
    finishChoice(QVPickerViewController::PricePicker, choice);
}

void ProjectListFilters::featureChosen(const kit::Value& object)
{
    if (!takesChoice())
        return;
    const QString choice = CellText::changeString(object);
    featurekey_ = QVPickerViewControllerModel::featureKey(choice);
    finishChoice(QVPickerViewController::FeaturePicker, choice);
}

void ProjectListFilters::finishChoice(unsigned type, const QString& title)
{
    setFilterTabTitle(titleFor(type), title);
    // The tab of the open column: the panel closes.
    tabTouched(type);
    // Runs last, so that a reload started from it finds the new key set. An empty function is
    // skipped, as calling it would throw.
    if (chosen_)
        chosen_();
}
