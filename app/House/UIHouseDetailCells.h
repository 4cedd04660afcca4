#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The rows of the project page. Each is built by its layout function (UIHouseDetailCells.cpp)
// and filled by the page; the cells only hold their outlets.

// The project's name, price, dates, address and offers line, with the expand, compare and
// calculator buttons (section 0, first row).
class UIHouseDetailBaseCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_base_cell"
    static UIHouseDetailBaseCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailBaseCell(const QString& reuseIdentifier);

    QPointer<kit::Label> nameLabel, priceLabel, unitLabel;
    QPointer<kit::Label> value1Label, value2Label, value3Label, value4Label;
    QPointer<kit::Label> startSellingLabel, houseLabel, addressLabel, trafficLabel;
    QPointer<kit::Label> favorableLabel;
    QPointer<kit::Button> expandBtn, compareBtn, caluateBtn;
};

// The basic facts of the project (section 0, second row, shown when expanded).
class UIHouseDetailMoreCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "detail_more_cell"
    static UIHouseDetailMoreCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailMoreCell(const QString& reuseIdentifier);

    QPointer<kit::Button> arrowBtn;
    QPointer<kit::Label> value1Label, value2Label, value3Label, value4Label, value5Label, value6Label, value7Label,
        value8Label;
    QPointer<kit::Label> quyuLabel, shopTypeLabel, destinationHType, decorationLable, squareLabel, liftLabel, carLabel,
        settingLabel;
    QPointer<kit::Label> developLabel, wuyeLabel, wuyeMoneyLabel;
    // The pre-sale licence's number.
    QPointer<kit::Label> licenceLabel;
    QPointer<kit::Label> liftTitleLabel, liftValueLabel;
};

// A room-number queue that has opened: how many have queued and whether one can still join.
class UIHouseDetailArrangeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_arrange_cell"
    static UIHouseDetailArrangeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailArrangeCell(const QString& reuseIdentifier);

    QPointer<kit::Label> iconLabel, titleLabel, numberLabel, startLabel;
};

// The project's newest dynamic: picture, title and text.
class UIHouseDetailDynamicCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_dynamic_cell"
    static UIHouseDetailDynamicCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailDynamicCell(const QString& reuseIdentifier);

    QPointer<kit::ImageView> dynamicIcon;
    QPointer<kit::Label> titleLabel, contentLabel;
};

// The location row: the page's map in `loadMapView`, the address and the navigation button.
class UIHouseDetailMapCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_map_cell"
    static UIHouseDetailMapCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailMapCell(const QString& reuseIdentifier);

    QPointer<kit::View> loadMapView;
    QPointer<kit::Label> addressLabel, coordinateLabel;
    QPointer<kit::Button> gpsBtn;
};

// The site-plan row: `webView` holds the page's own site-plan web view.
class UIHouseDetailWebViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_webview_cell"
    static UIHouseDetailWebViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailWebViewCell(const QString& reuseIdentifier);

    QPointer<kit::View> webView;
};

// A horizontal strip of tiles (unit types, same-area projects, consultants) that the page fills.
class UIHouseDetailScrollViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_scrollview_cell"
    static UIHouseDetailScrollViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailScrollViewCell(const QString& reuseIdentifier);

    QPointer<kit::ScrollView> scrollView;
};

void buildUIHouseDetailBaseCell(UIHouseDetailBaseCell* cell);
void buildUIHouseDetailMoreCell(UIHouseDetailMoreCell* cell);
void buildUIHouseDetailArrangeCell(UIHouseDetailArrangeCell* cell);
void buildUIHouseDetailDynamicCell(UIHouseDetailDynamicCell* cell);
void buildUIHouseDetailMapCell(UIHouseDetailMapCell* cell);
void buildUIHouseDetailWebViewCell(UIHouseDetailWebViewCell* cell);
void buildUIHouseDetailScrollViewCell(UIHouseDetailScrollViewCell* cell);
