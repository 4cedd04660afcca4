#pragma once

#include "Deal/Booking/HouseRoomsubscribeVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

#include <vector>

namespace kit {
class Button;
class ScrollView;
class View;
}  // namespace kit

// "户型选房": a project's unit types in the server's groups (a tab a group), each group a sideways
// row of plan pictures that open the unit-type page; "楼栋选房" switches to the building choice
// (popping back to it when it lies just below), and the bottom button calls the sales office.
class HouseRoomsubscribeVC : public kit::ViewController {
    Q_OBJECT

public:
    HouseRoomsubscribeVC();
    ~HouseRoomsubscribeVC() override;

    void setHid(const QString& value) { model_.setHid(value); }
    QString hid() const { return model_.hid(); }
    void setHtype(int value) { model_.setHtype(value); }
    int htype() const { return model_.htype(); }
    void setHouseDic(const kit::Value& value) { model_.setHouseDic(value); }
    kit::Value houseDic() const { return model_.houseDic(); }
    void setHousetypeData(const kit::Value& value) { model_.setHousetypeData(value); }
    const kit::Value& housetypeData() const { return model_.housetypeData(); }

    void loadView() override;
    void viewDidLoad() override;

    void getHouseDetailWithStatus(bool status, const kit::Value& result);
    void bedroomBtn(kit::Button* sender);
    void Doormodel(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);
    void TheCallFloor(kit::Button* sender);

    // The number the call button dials: "转" as ",", blanks out; empty for none.
    static QString dialledNumber(const kit::Value& phone) { return HouseRoomsubscribeVCModel::dialledNumber(phone); }

    const HouseRoomsubscribeVCModel& model() const { return model_; }
    int index() const { return model_.index(); }
    const std::vector<kit::Button*>& tabs() const { return tabs_; }
    const std::vector<kit::Button*>& pictures() const { return pictures_; }

    kit::View* tabStrip = nullptr;
    kit::ScrollView* mainScrollView = nullptr;
    kit::Button* btn_call = nullptr;

private:
    void buildTabs();
    void buildRow();

    HouseRoomsubscribeVCModel model_;
    std::vector<kit::Button*> tabs_;
    std::vector<kit::Button*> pictures_;
};
