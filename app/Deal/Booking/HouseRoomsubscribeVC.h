#pragma once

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

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    kit::Value houseDic() const { return houseDic_; }
    void setHousetypeData(const kit::Value& value) { housetypeData_ = value; }
    const kit::Value& housetypeData() const { return housetypeData_; }

    void loadView() override;
    void viewDidLoad() override;

    void getHouseDetailWithStatus(bool status, const kit::Value& result);
    void bedroomBtn(kit::Button* sender);
    void Doormodel(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);
    void TheCallFloor(kit::Button* sender);

    // The number the call button dials: "转" as ",", blanks out; empty for none.
    static QString dialledNumber(const kit::Value& phone);

    int index() const { return index_; }
    const std::vector<kit::Button*>& tabs() const { return tabs_; }
    const std::vector<kit::Button*>& pictures() const { return pictures_; }

    kit::View* tabStrip = nullptr;
    kit::ScrollView* mainScrollView = nullptr;
    kit::Button* btn_call = nullptr;

private:
    void buildTabs();
    void buildRow();

    QString hid_{};
    int htype_{};
    kit::Value houseDic_{};
    kit::Value housetypeData_{};
    kit::Value houseInfoDic_ = kit::Value::dictionary();
    int index_ = 0;
    std::vector<kit::Button*> tabs_;
    std::vector<kit::Button*> pictures_;
};
