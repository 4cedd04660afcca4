#pragma once

#include "AppShell/Widgets/TabStrip.h"
#include "House/QVPickerColumnTables.h"
#include "House/QVPickerViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>
#include <QStringList>

// The list that owns an open filter panel.
class QVPickerDelegate {
public:
    virtual ~QVPickerDelegate() = default;
    // The user touched the panel outside its lists.
    virtual void touchRemoveQVCityPicker() {}
};

// The drop-down filter panel under a project list's filter tabs. It shows one column at a time
// (the districts and then the business circles of the chosen district, the price bands, or the
// feature tags of a project kind), each starting with "不限", and posts the user's choice as a
// notification whose object is the chosen text; the list turns the text into its request key.
// What the columns list and what a choice means are its model's (QVPickerViewControllerModel).
// The panel never removes itself: its owner adds its view, and removes it and drops the panel.
class QVPickerViewController : public kit::ViewController,
                               public DistrictsTableDelegate,
                               public StreetsTableDelegate,
                               public PriceTableDelegate,
                               public FeatureTableDelegate {
    Q_OBJECT

public:
    using Model = QVPickerViewControllerModel;
    // The notifications the panel posts (the model's).
    static inline const QString& kAreaChoiceNotification = Model::kAreaChoiceNotification;
    static inline const QString& kPriceChoiceNotification = Model::kPriceChoiceNotification;
    static inline const QString& kFeatureChoiceNotification = Model::kFeatureChoiceNotification;
    static inline const QString& kRegionNotification = Model::kRegionNotification;
    static inline const QString& kTypeNotification = Model::kTypeNotification;

    enum PickerType : unsigned { AreaPicker = 1, PricePicker = 2, FeaturePicker = 3 };
    static constexpr double kStreetListX = 120;

    QVPickerViewController();
    ~QVPickerViewController() override;

    // Takes an open panel off its list screen and lets it go. A choice closes the panel from
    // inside its own list's touch, so the panel and its lists are released once that touch is over.
    static void dismiss(std::shared_ptr<QVPickerViewController>& panel);

    void loadView() override;

    // Held weakly: the list that owns the panel.
    kit::WeakDelegate<QVPickerDelegate> delegate;
    unsigned qvPickerType = AreaPicker;
    int featureType = 1;
    void setDelegate(kit::WeakDelegate<QVPickerDelegate> value) { delegate = std::move(value); }
    void setQvPickerType(unsigned value) { qvPickerType = value; }
    // 1: post the list notifications; any other value: "selectRegion" and "selectType".
    void setChooseType(int value) { model_.setChooseType(value); }
    int chooseType() const { return model_.chooseType(); }
    void setFeatureType(int value) { featureType = value; }

    void createAddressPicker();
    void createPricePicker();
    void createFeaturePicker();
    void createAddPublicRegion(const QRectF& unused);
    void createAddPublicType(const QRectF& unused, const QStringList& data);

    // Asks the city database for the district entries ({areaid, district_name, street_dict}) once;
    // they arrive in the model, and in the district column, on a later turn of the main loop.
    void initAddressData();
    // True once the district entries have arrived.
    bool hasAddressData() const { return model_.hasDistricts(); }

    void didDistrictsTableSelected(const QString& text) override;
    void didStreetsTableSelected(const QString& text) override;
    void didPriceTableSelected(const QString& text) override;
    void didFeatureTableSelected(const QString& text) override;

    // A touch on the panel outside its lists.
    void touchedOutsideLists();
    // A touch the panel's own views got, at a point of the panel: the blank ground under a short
    // street column belongs to that column and is ignored; anywhere else asks to close.
    void panelTouched(const QPointF& inPanel);

    // What the area tab should read after the panel's last area choice: the street's name, the
    // district's name for "不限" in that district's street column, or "不限" for the whole city.
    QString areaTitle() const { return model_.areaTitle(); }
    const QVPickerViewControllerModel& model() const { return model_; }

    // Outlets of the layout. The indicator is made with the first column shown, for the filter
    // tabs it opens from.
    QPointer<kit::View> mainView;
    QPointer<TabStrip> indicator;

    kit::Ref<DistrictsTable> districtsTable;
    kit::Ref<StreetsTable> streetsTable;
    kit::Ref<PriceTable> priceTable;
    kit::Ref<FeatureTable> featureTable;

private:
    static double screenWidth();
    static double screenHeight();
    void removeListViews(std::initializer_list<FilterColumnTable*> lists);
    void clearMainView();
    // Shows `list` as the panel's column, the indicator under its filter tab: a column made just
    // now (`made`) takes its height; one shown before comes back as it was.
    void showColumn(Model::Column column, FilterColumnTable* list, bool made);
    // The veil reaches the bottom of the screen the panel lies on, whatever height its owner gave
    // it, so no part of the list below stays bright and touchable while the panel is open.
    void coverToBottom();
    // A column's height for its entries, within the room under the tabs.
    double columnHeight(Model::Column column, qsizetype entries) const;
    // Makes the district column, its entries asked for once.
    void makeDistrictsTable();
    // Shows the tags' column (the features, or the referral's kinds) as `column`.
    void showTags(Model::Column column, const QStringList& tags);
    void post(const Model::Post& post) const;

    Model model_;
    bool addressRequested_ = false;
};

// The layout "QVPickerViewController": a clear view with `mainView`.
void buildQVPickerViewController(QVPickerViewController* controller);
// The indicator line along the panel's top edge: a strip of `count` blank tabs, one for each filter
// tab over the panel (the tabs themselves are the list's).
void buildQVPickerIndicator(QVPickerViewController* controller, int count);
