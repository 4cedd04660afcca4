#pragma once

#include "Deal/Offers/GroupDetailViewControllerModel.h"
#include "Deal/Offers/OfferDetailScreen.h"

// The group-purchase detail "团购详情": picture, title, project, average price, deadline, people
// signed up and the description; a signed-in user signs up with one tap (sign-in first
// otherwise), and the project link opens the project page.
class GroupDetailViewController : public OfferDetailScreen {
    Q_OBJECT

public:
    GroupDetailViewController();

    void loadView() override;
    void viewDidLoad() override;

    void nowApply();
    void gotoHouseDetail();

    // Outlets of the layout (with the page's shared ones).
    QPointer<kit::Label> label_name;
    QPointer<kit::Label> label_price;
    QPointer<kit::Label> label_end_time;
    QPointer<kit::Label> label_person_count;
    QPointer<kit::Button> btn_house;

protected:
    GroupDetailViewControllerModel& detailModel() override { return model_; }
    const GroupDetailViewControllerModel& detailModel() const override { return model_; }
    void showDetail() override;

private:
    void signUpReply(bool status, const kit::Value& result);

    GroupDetailViewControllerModel model_;
};

void buildGroupDetailViewController(GroupDetailViewController* screen);
