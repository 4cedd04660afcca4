#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// One trip of the free viewing bus: a header with the trip's facts ("newhouse/housebus/show"),
// the projects it visits (each opens its project page), "活动流程" (the trip's rules page), the
// route on the map, and a sign-up view that takes the header's place: name, phone and number of
// people, for no more people than the trip has places left. A successful sign-up brings the
// facts back and asks for them again.
class CastingInfoViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kRulesRowText;  // "活动流程"
    static const QString kRulesPath;  // "app/html/trains-rule.html"

    CastingInfoViewController();
    ~CastingInfoViewController() override;

    void setInfoDataSource(const kit::Value& value) { infoDataSource_ = value; }
    kit::Value infoDataSource() const { return infoDataSource_; }
    const kit::Value& infoDatas() const { return infoDatas_; }

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void signUpClick();
    void signUpInputClick();
    void mapLineButtonPressed();

    // Whether the sign-up view is the table's header now.
    bool signingUp() const;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Outlets, filled by the layout (CastingInfoViewControllerLayout.cpp).
    QPointer<kit::TableView> tableView_;
    QPointer<kit::View> headerView;
    QPointer<kit::View> signUpView_;
    QPointer<kit::Button> signUpButton_;
    QPointer<kit::Button> mapLine_;
    QPointer<kit::Button> submit_;
    QPointer<kit::Label> feature_, favorable_, averagePrice_, district_, phone_, setTime_, personNumber_;
    QPointer<kit::Label> feature2_, favorable2_, averagePrice2_, district2_, phone2_, setTime2_, personNumber2_;
    QPointer<kit::TextField> signUpUserTextfild_, userTelTextfild_, signUpNumberTextfild_;

private:
    void requestDetail();
    void getMyHousebusShow(bool status, const kit::Value& result);
    void getHousebusApply(bool status, const kit::Value& result);
    void fillHeader();

    kit::Value infoDataSource_;
    kit::Value infoDatas_;
};

// The layout "CastingInfoViewController": the table, the header of facts with its two buttons,
// and the sign-up view (the facts again, three fields and the submit button).
void buildCastingInfoViewController(CastingInfoViewController* controller);
