#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The free house-viewing bus, "直通车", in two modes fixed before it shows:
// - with a type (any text, also the title): the open trips. Each ends in "我要报名", which opens
//   an inline sign-up form in the trip's last row; "申请直通车" at the bottom opens a pop-up to
//   apply for a bus of one's own; a trip opens its detail.
// - without a type: the signed-in user's own sign-ups, "我的直通车", each followed by what was
//   signed up; a row opens nothing.
// The list asks for page 1 of a growing size (5, then 5 more with each pull-up).
class MyCastingViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kMineTitle;  // "我的直通车"
    static const QString kTripsPath;  // "newhouse/housebus/list"
    static const QString kMinePath;  // "user/housebus/list"
    static constexpr int kSignUpButtonTag = 600;
    static constexpr int kDimTag = 700;
    static constexpr int kPanelTag = 99;
    static constexpr int kSubmitTag = 800;
    static constexpr int kNameTag = 900;
    static constexpr int kPhoneTag = 901;
    static constexpr int kNumberTag = 902;
    static constexpr int kApplyNameTag = 201;
    static constexpr int kApplyPhoneTag = 202;
    static constexpr double kApplyButtonHeight = 42;

    MyCastingViewController();
    ~MyCastingViewController() override;

    void setHousebusType(const kit::Value& value) { housebusType_ = value; }
    kit::Value housebusType() const { return housebusType_; }
    // Whether the screen lists the open trips (a type is set) rather than the user's sign-ups.
    bool listsTrips() const;

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void applyExpressButtonPressed();
    void signUpButtonPressed(kit::Button* sender);
    void commitButtonPressed();
    void commitButtonPressed1();
    void closebackView();

    // Rows of a trip besides its projects: 4 with a type, 5 without.
    int houseBusTypeIndex() const { return listsTrips() ? 4 : 5; }
    int openApplyViewSection() const { return openApplyViewSection_; }
    const kit::Value& trips() const { return pager_.rows(); }
    const PagedListTable& pager() const { return pager_; }
    QString signUpUser() const { return signUpUser_; }
    QString userTel() const { return userTel_; }
    QString signUpNumber() const { return signUpNumber_; }
    kit::View* applyView() const { return applyView_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    bool textFieldShouldBeginEditing(kit::TextField& textField) override;
    void textFieldDidEndEditing(kit::TextField& textField) override;
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                       const QString& replacementString) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Outlets, filled by the layout (MyCastingViewControllerLayout.cpp).
    QPointer<kit::TableView> tableView;
    QPointer<kit::Button> applyExpress;

private:
    void load(const PagedList::Request& request);
    void getMyHousebus(quint64 ticket, bool status, const kit::Value& result);
    void getHousebusApply(bool status, const kit::Value& result);
    void getHousebusAdd(bool status, const kit::Value& result);
    void closeForm();
    // The row of a trip that holds its sign-up button or form.
    int signUpRow(int section) const;

    kit::Value housebusType_;
    PagedListTable pager_{PagedList::Growing{5, 5}};
    int openApplyViewSection_ = -1;
    QString signUpUser_;
    QString userTel_;
    QString signUpNumber_;
    QPointer<kit::View> bg_;
    QPointer<kit::View> applyView_;
    bool panelRaised_ = false;
};

// The layout "MyCastingViewController": the table and, with a type, the bottom button.
void buildMyCastingViewController(MyCastingViewController* controller);

// The rows of a trip, each drawn into a fresh cell's content (`width` is the screen's).
namespace MyCastingRows {
void summary(kit::TableViewCell* cell, const kit::Value& trip, bool listing, double width);
void feature(kit::TableViewCell* cell, const kit::Value& trip, double width);
void picture(kit::TableViewCell* cell, const kit::Value& trip, double width);
void project(kit::TableViewCell* cell, const kit::Value& project);
kit::Button* signUpButton(kit::TableViewCell* cell, int section, double width);
// The inline form; its fields show what was typed so far.
void signUpForm(kit::TableViewCell* cell, double width, kit::TextFieldDelegate* delegate, const QString& name,
                const QString& tel, const QString& number, QObject* owner, std::function<void()> submit);
void caption(kit::TableViewCell* cell, double width);
void signUpDetails(kit::TableViewCell* cell, const kit::Value& trip, double width);
// The application pop-up over the screen's view: the dimming view (tag 700) and the panel
// (tag 99), which it answers.
kit::View* applicationPanel(kit::View* root, kit::TextFieldDelegate* delegate, QObject* owner,
                            std::function<void()> submit, std::function<void()> close);
}  // namespace MyCastingRows
