#pragma once

#include "House/QVPickerColumnTables.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <optional>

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
// The panel never removes itself: its owner adds its view, and removes it and drops the panel.
class QVPickerViewController : public kit::ViewController,
                               public DistrictsTableDelegate,
                               public StreetsTableDelegate,
                               public PriceTableDelegate,
                               public FeatureTableDelegate {
    Q_OBJECT

public:
    // Posted in choice mode 1, to the project lists.
    static const QString kAreaChoiceNotification;  // "selectorressChooseAction"
    static const QString kPriceChoiceNotification;  // "selectorpriceChooseAction"
    static const QString kFeatureChoiceNotification;  // "selectorfeatureChooseAction"
    // Posted in the other choice modes, to the referral list.
    static const QString kRegionNotification;  // "selectRegion"
    static const QString kTypeNotification;  // "selectType"

    enum PickerType : unsigned { AreaPicker = 1, PricePicker = 2, FeaturePicker = 3 };
    static constexpr double kMaxListHeight = 300;
    static constexpr double kUncapped = 1e9;
    static constexpr double kStreetListX = 120;

    // The eight band labels in column order, and the key a list sends for a label (nothing for
    // a text that is no band label; "不限" is the empty key).
    static QStringList priceBandLabels();
    static std::optional<QString> priceKeyForBand(const QString& label);
    // The tags of a feature type: 1 residential, 2 shop, any other value office.
    static QStringList featureTags(int featureType);

    QVPickerViewController();
    ~QVPickerViewController() override;

    // Takes an open panel off its list screen and lets it go. A choice closes the panel from
    // inside its own list's touch, so the panel and its lists are released once that touch is over.
    static void dismiss(std::shared_ptr<QVPickerViewController>& panel);

    void loadView() override;

    QVPickerDelegate* delegate = nullptr;
    unsigned qvPickerType = AreaPicker;
    // 1: post the list notifications; any other value: "selectRegion" and "selectType".
    int chooseType = 0;
    int featureType = 1;
    void setDelegate(QVPickerDelegate* value) { delegate = value; }
    void setQvPickerType(unsigned value) { qvPickerType = value; }
    void setChooseType(int value) { chooseType = value; }
    void setFeatureType(int value) { featureType = value; }

    void createAddressPicker();
    void createPricePicker();
    void createFeaturePicker();
    void createAddPublicRegion(const QRectF& unused);
    void createAddPublicType(const QRectF& unused, const QStringList& data);

    // Asks the city database for the district entries ({areaid, district_name, street_dict}) once;
    // they arrive in addressArr, and in the district column, on a later turn of the main loop.
    void initAddressData();
    // True once the district entries have arrived.
    bool hasAddressData() const { return addressLoaded_; }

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
    QString areaTitle() const { return areaTitle_; }

    // Outlets of the layout.
    QPointer<kit::View> mainView;
    QPointer<kit::Label> selectImage;

    kit::Ref<DistrictsTable> districtsTable;
    kit::Ref<StreetsTable> streetsTable;
    kit::Ref<PriceTable> priceTable;
    kit::Ref<FeatureTable> featureTable;
    kit::Value addressArr = kit::Value::array();
    QStringList priceArr;
    QStringList featureArr;

private:
    static double screenWidth();
    static double screenHeight();
    void removeListViews(std::initializer_list<FilterColumnTable*> lists);
    void clearMainView();
    void showInMainView(FilterColumnTable* list);
    void moveIndicator(double x, double width);
    // The veil reaches the bottom of the screen the panel lies on, whatever height its owner gave
    // it, so no part of the list below stays bright and touchable while the panel is open.
    void coverToBottom();
    // A column's height: its rows, at most `cap`, and never more than the room under the tabs,
    // so that a long column scrolls instead of losing its last rows below the screen.
    double columnHeight(qsizetype entries, double cap) const;

    QString chosenDistrict_;
    QString areaTitle_;
    bool addressRequested_ = false;
    bool addressLoaded_ = false;
};

// The layout "QVPickerViewController": a clear view with the indicator line and `mainView`.
void buildQVPickerViewController(QVPickerViewController* controller);
