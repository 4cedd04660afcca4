#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// The entry rows of the housekeeper feed that stand where the server has nothing to show: the
// sign-in prompt, the delegation prompt, the viewing bus and the house test. They have no model;
// the feed calls initCustomCell right after taking one from its table. A row that opens a screen
// pushes it, animated and without the tab bar, on the housekeeper's stack.

// Signed out, section 0: the sign-in button and four entries to what the tab offers.
class BuyHouseLoginTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kEntryWidth = 75;
    static BuyHouseLoginTableViewCell* loadFromNib();
    BuyHouseLoginTableViewCell();

    void initCustomCell();
    // The x of the second and third entries for a screen `width` wide (the first and last stay).
    static double entryGap(double width);

    void nowLogin();
    void BuyAssistantBtnTouched();
    void HuntDelegateBtnTouched();
    void freeCarBtnTouched();

    QPointer<kit::View> view_back;
    QPointer<kit::Label> label_buyHouseService;
    QPointer<kit::Button> btn_nowLogin;
    QPointer<kit::Label> label_searchHouseDelegation;
    QPointer<kit::Label> label_houseCar;
    QPointer<kit::Label> label_buyHouseAssistant;
    QPointer<kit::Label> label_measure;
    QPointer<kit::View> view_searchHouseDelegation;
    QPointer<kit::View> view_lookHouseCar;
    QPointer<kit::View> view_buyHouseAssisant;
    QPointer<kit::View> view_houseTestComment;
    QPointer<kit::Button> btn_searchHouseDelegation;
    QPointer<kit::Button> btn_lookHouseCar;
    QPointer<kit::Button> btn_buyHouseAssisant;
};

// Signed out, section 2: a card that opens the delegation form.
class HouseDelegationTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static HouseDelegationTableViewCell* loadFromNib();
    HouseDelegationTableViewCell();

    void initCustomCell();
    void searchHouseDelegation();

    QPointer<kit::View> view_searchHouseContent;
    QPointer<kit::Label> label_houseDelegation;
    QPointer<kit::Button> huntDeleBtn;
    QPointer<kit::Button> topBtn;
};

// The viewing-bus card: a tap, a long press that ends, or its button opens the booking.
class BuyHouseCarTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kOpenDelay = 0.3;
    static BuyHouseCarTableViewCell* loadFromNib();
    BuyHouseCarTableViewCell();

    void initCustomCell();
    void cellClickEvent();
    void cellLongTap(kit::GestureRecognizer& gesture);
    void carBtnTouched();
    void skipFreeCar();

    QPointer<kit::View> view_searchHouseContent;
    QPointer<kit::Label> label_houseDelegation;
    QPointer<kit::Button> carBtn;

private:
    std::shared_ptr<kit::TapGestureRecognizer> tap_;
    std::shared_ptr<kit::LongPressGestureRecognizer> longPress_;
};

// Signed in, section 4: the house-test card; it opens nothing.
class HouseTestCommentCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static HouseTestCommentCell* loadFromNib();
    HouseTestCommentCell();

    void initCustomCell();

    QPointer<kit::View> view_searchHouseContent;
};

// The buying assistant's prompt to follow projects, which no screen lists: its button opens the
// assistant thread from the nearest screen (the tab bar hides only over the housekeeper).
class BuyHouseAssisantDefaultCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 336;
    static BuyHouseAssisantDefaultCell* loadFromNib();
    BuyHouseAssisantDefaultCell();

    void initCustomCell();
    void attention();

    QPointer<kit::View> view_searchHouseContent;
    QPointer<kit::Label> label_attention;
    QPointer<kit::Button> attentionBtn;
};

// The layouts of the entry rows.
void buildBuyHouseLoginTableViewCell(BuyHouseLoginTableViewCell* cell);
void buildHouseDelegationTableViewCell(HouseDelegationTableViewCell* cell);
void buildBuyHouseCarTableViewCell(BuyHouseCarTableViewCell* cell);
void buildHouseTestCommentCell(HouseTestCommentCell* cell);
void buildBuyHouseAssisantDefaultCell(BuyHouseAssisantDefaultCell* cell);
