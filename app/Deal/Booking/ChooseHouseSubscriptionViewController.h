#pragma once

#include "Deal/Booking/ChooseHouseSubscriptionViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

// A project card of the room subscription's entry: picture, name, address and price.
class BuildingMouldView : public kit::View {
    Q_OBJECT

public:
    static constexpr double kWidth = 202;
    static constexpr double kHeight = 250;
    static constexpr double kStep = 210;  // a card and its gap

    BuildingMouldView();
    // The name, cut to 7 characters and "..." past 8; the price "%@元/平起", or "待定" for "0".
    void viewWithImage(const QString& image, const QString& name, const QString& adress, const QString& bPrice);
    static QString shownName(const QString& name)
    {
        return ChooseHouseSubscriptionViewControllerModel::shownName(name);
    }
    static QString shownPrice(const QString& price)
    {
        return ChooseHouseSubscriptionViewControllerModel::shownPrice(price);
    }
    // A project's average price as the card takes it: the whole yuan of `averageprice` ("4300"
    // for 4300.5), or "0" when the reply has none.
    static QString wholePrice(const kit::Value& averageprice)
    {
        return ChooseHouseSubscriptionViewControllerModel::wholePrice(averageprice);
    }

    kit::ImageView* buildingImage = nullptr;
    kit::Label* buildingName = nullptr;
    kit::Label* buildingAddress = nullptr;
    kit::Label* buildingPrice = nullptr;
    kit::Button* tapButton = nullptr;  // over the whole card
};

// "选房认购": the projects that take room subscriptions now ("subhouse/list"), a sideways row of
// cards, and a keyword search. A card or a search result opens the project's building choice.
class ChooseHouseSubscriptionViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    ChooseHouseSubscriptionViewController();
    ~ChooseHouseSubscriptionViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    // The navigation bar is fully transparent while this screen shows (its header stands in).
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getSubscribereCommended(bool status, const kit::Value& result);
    void buttonPressed(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);
    bool textFieldShouldReturn(kit::TextField& field) override;

    const kit::Value& data() const { return model_.projects(); }
    const ChooseHouseSubscriptionViewControllerModel& model() const { return model_; }
    std::vector<BuildingMouldView*> cards() const;

    kit::ScrollView* _mainScrollView = nullptr;
    kit::ScrollView* _detailScrollView = nullptr;
    kit::TextField* _searchTextfield = nullptr;
    kit::Button* backButton = nullptr;  // the header's, in place of the bar's
    kit::Button* _newHouseBT = nullptr;
    kit::Button* _confirmHouseBT = nullptr;
    kit::Button* _doneHouseBT = nullptr;

private:
    ChooseHouseSubscriptionViewControllerModel model_;
};
