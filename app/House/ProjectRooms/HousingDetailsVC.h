#pragma once

#include "House/ProjectRooms/HousingDetailsVCModel.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

#include <memory>

class PBPhotoBrowser;

// One room of a project: its total price, the payment plans with the room's offer, layout,
// area and floor, a picture, the site plan with the room's building and a ready-made mortgage
// estimate. From it the user subscribes to the room, reads the buy rules, opens the calculator,
// calls the sales office or the service line, views the picture, keeps the room as a favourite
// and shares it. Opened by the room grid (a room of a floor) or for a favourite room (flag 1).
// A sign-in that the favourite or the subscription asked for brings the buyer back to the page,
// which then asks for the room again, so it shows what the account keeps (its favourite mark);
// one the favourite asked for then keeps the room as the account's favourite.
class HousingDetailsVC : public kit::ViewController, public loginViewDelegate {
    Q_OBJECT

public:
    static const QString kLoadingTitle;  // "努力加载中..."
    static const QString kNoSalesPhoneText;  // "电话热线维护中..."
    static const QString kReloadTitle;  // "加载失败，点击重新加载"
    static constexpr double kContentHeight = 810;

    HousingDetailsVC();
    ~HousingDetailsVC() override;

    void setRoomDic(const kit::Value& value) { model_.setRoomDic(value); }
    kit::Value roomDic() const { return model_.roomDic(); }
    void setFlag(int value) { model_.setFlag(value); }
    int flag() const { return model_.flag(); }
    void setRoomIndex(int value) { model_.setRoomIndex(value); }
    int roomIndex() const { return model_.roomIndex(); }
    void setRoomLocationDic(const kit::Value& value) { model_.setRoomLocationDic(value); }
    kit::Value roomLocationDic() const { return model_.roomLocationDic(); }

    void loadView() override;
    void viewDidLoad() override;

    void ChooseRoompurchase(kit::Button* sender);
    void SubscriptionTouch(kit::Button* sender);
    void againCalculateTouch(kit::Button* sender);
    void TheCallFloor(kit::Button* sender);
    void ThroughTrainTouch(kit::Button* sender);
    void imgTapAction(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);
    void markbtnAction(kit::Button* sender);
    void sharedbtnAction(kit::Button* sender);
    void reloadAction(kit::Button* sender);
    // The tap that asked for the sign-in is not repeated: the buyer sees the room as the account
    // has it and taps again.
    void finishLoginAndBack() override;

    void getRoomDetailWithStatus(bool status, const kit::Value& result);
    void getFavoriteHouseWithStatus(bool status, const kit::Value& result);
    void getCancelCollectHouseTypeWithStatus(bool status, const kit::Value& result);

    // What the page shows and decides (HousingDetailsVCModel), for tests.
    const HousingDetailsVCModel& model() const { return model_; }
    kit::Value roomId() const { return model_.roomId(); }
    bool roomSold() const { return model_.roomSold(); }
    const kit::Value& data() const { return model_.data(); }
    bool iscollect() const { return model_.iscollect(); }
    QString pictureAddress() const { return model_.pictureAddress(); }
    QString sitePlanAddress() const { return model_.sitePlanAddress(); }
    PBPhotoBrowser* photoBrowser() const { return photoBrowser_.get(); }

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::Button> againCalculateBtn;
    QPointer<kit::Button> immediatelySubscribeBtn;
    QPointer<kit::Label> labelImmediately;
    QPointer<kit::Label> totalPriceLabel;
    QPointer<kit::Label> priceUnitLabel;  // "万", right after the price
    QPointer<kit::Label> preferentialLabel;
    QPointer<kit::Label> apartmenttypeLabel;
    QPointer<kit::Label> buildareaLabel;
    QPointer<kit::Label> totalpriceLabel;
    QPointer<kit::Label> paymentLabel;
    QPointer<kit::Label> monthlypaymentsLabel;
    QPointer<kit::ImageView> ImageView;
    QPointer<kit::Button> SubscriptionBtn;
    QPointer<kit::View> housingView;
    QPointer<kit::Button> btn_sallHouse;
    QPointer<kit::Label> locationtitlelabel;
    QPointer<kit::View> locationView;
    // Controls the layout binds to actions.
    QPointer<kit::Button> markBtn;
    QPointer<kit::Button> throughTrainBtn;
    QPointer<kit::Button> imageButton;
    QPointer<kit::WebView> sitePlanView;
    // Shown in place of the content after a failed load; a tap asks for the room again.
    QPointer<kit::Button> reloadBtn;

private:
    void buildTitle();
    void requestDetail();
    // Opens the sign-in screen when no one is signed in, and answers Needed; SignedIn otherwise.
    // `forFavourite`: the favourite's tap asked, and is carried over the sign-in.
    Screens::SignInState signInFirst(bool forFavourite);
    // The subscribe button as the model's look says.
    void showSubscribeState();
    void fillPage();
    void fillPicture();
    void bindActions();
    void favourite(bool cancel);
    void favouriteReply(bool cancel, bool status, const kit::Value& result);

    HousingDetailsVCModel model_;
    std::shared_ptr<PBPhotoBrowser> photoBrowser_;
};

// The layout "HousingDetailsVC": the scrolling content with its labels and buttons and the
// bottom bar with the sales call and the subscribe button.
void buildHousingDetailsVC(HousingDetailsVC* controller);
