#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

#include <QPointer>

class HouseDetailViewController;

// The rows of the project page. Each is built by its layout function (UIHouseDetailCells.cpp)
// and filled by its `configure()` (ProjectPageCells.cpp) from its part of the reply; a cell that
// has buttons binds them to its page the first time it is configured.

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

    // The detail's name, price and facts for a project of kind `htype`; `expanded` hides the
    // expand button (the facts row shows).
    void configure(const kit::Value& detail, int htype, bool expanded, HouseDetailViewController* page);

private:
    QPointer<HouseDetailViewController> page_;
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
    // The pre-sale licence, a picture.
    QPointer<kit::ImageView> cardImage;
    QPointer<kit::Label> liftTitleLabel, liftValueLabel;

    // The basic facts reply ("newhouse/baseinfo") of a project of kind `htype`.
    void configure(const kit::Value& base, int htype, HouseDetailViewController* page);

private:
    QPointer<HouseDetailViewController> page_;
};

// A room-number queue that has opened: how many have queued and whether one can still join.
class UIHouseDetailArrangeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_arrange_cell"
    static UIHouseDetailArrangeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailArrangeCell(const QString& reuseIdentifier);

    QPointer<kit::Label> iconLabel, titleLabel, numberLabel, startLabel;

    // The detail's `rownumber`.
    void configure(const kit::Value& queue);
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

    // The detail's `stnew`.
    void configure(const kit::Value& news);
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

    // The address, the page's map moved into the row, and navigation only with a point.
    void configure(const QString& address, kit::View* map, bool hasPoint, HouseDetailViewController* page);

private:
    QPointer<HouseDetailViewController> page_;
};

// The site-plan row: `webView` holds the page's own site-plan web view.
class UIHouseDetailWebViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_webview_cell"
    static UIHouseDetailWebViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailWebViewCell(const QString& reuseIdentifier);

    QPointer<kit::View> webView;

    // The page's site-plan web view moved into the row.
    void configure(kit::View* sitePlan);
};

// A horizontal strip of tiles (unit types, same-area projects, consultants) that the page fills.
class UIHouseDetailScrollViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_scrollview_cell"
    static UIHouseDetailScrollViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailScrollViewCell(const QString& reuseIdentifier);

    QPointer<kit::ScrollView> scrollView;

protected:
    // Empties the strip for `count` tiles `tileWidth` apart.
    void reset(qsizetype count, double tileWidth);
};

// The unit types of every group; residential tiles open the unit-type page.
class UIHouseDetailUnitTypesCell : public UIHouseDetailScrollViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_unit_types_cell"
    static UIHouseDetailUnitTypesCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    using UIHouseDetailScrollViewCell::UIHouseDetailScrollViewCell;

    void configure(const kit::Value& tiles, bool residential, HouseDetailViewController* page);
};

// The projects of the same district; a tile opens its project page.
class UIHouseDetailSameAreaCell : public UIHouseDetailScrollViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_same_area_cell"
    static UIHouseDetailSameAreaCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    using UIHouseDetailScrollViewCell::UIHouseDetailScrollViewCell;

    void configure(const kit::Value& tiles, HouseDetailViewController* page);
};

// The online consultants; a tile opens the chat.
class UIHouseDetailConsultantsCell : public UIHouseDetailScrollViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "house_detail_consultants_cell"
    static UIHouseDetailConsultantsCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    using UIHouseDetailScrollViewCell::UIHouseDetailScrollViewCell;

    void configure(const kit::Value& tiles, HouseDetailViewController* page);
};

// A centred link row ("查看优惠列表", "查看更多楼盘动态").
class UIHouseDetailLinkCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "simple_cell"
    static UIHouseDetailLinkCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailLinkCell(const QString& reuseIdentifier);

    void configure(const QString& value);
};

// What shows where a section has nothing yet ("当前没有评分，去评个分吧！").
class UIHouseDetailEmptyCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "favourableIdentifier"
    static UIHouseDetailEmptyCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit UIHouseDetailEmptyCell(const QString& reuseIdentifier);

    void configure(const QString& value, double fontSize);
};

// A strip of recommended unit types that no screen shows: `setPhotos` puts the strip's content
// view into its scroll view, as wide as that view (as `ModePhotosCell` does).
class RecommentModesCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "RecommentModesCell"
    static RecommentModesCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit RecommentModesCell(const QString& reuseIdentifier);

    void setPhotos();

    QPointer<kit::ScrollView> mScroll;
    QPointer<kit::View> mView;
};

void buildUIHouseDetailBaseCell(UIHouseDetailBaseCell* cell);
void buildUIHouseDetailMoreCell(UIHouseDetailMoreCell* cell);
void buildUIHouseDetailArrangeCell(UIHouseDetailArrangeCell* cell);
void buildUIHouseDetailDynamicCell(UIHouseDetailDynamicCell* cell);
void buildUIHouseDetailMapCell(UIHouseDetailMapCell* cell);
void buildUIHouseDetailWebViewCell(UIHouseDetailWebViewCell* cell);
void buildUIHouseDetailScrollViewCell(UIHouseDetailScrollViewCell* cell);
void buildRecommentModesCell(RecommentModesCell* cell);
