#pragma once

#include "User/MyLists/ProjectFollowRow.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// A project of the followed-projects message with its follow button. It follows ("collect/add")
// and unfollows ("collect/cancel") on the server itself and, once the server accepted, tells the
// screen with QVRouterEventAttentionSuccessOrNot, which changes its own copy of the message and
// shows it again; an answer that comes after the row was given another project is dropped. Signed
// out, in the housekeeper, the button asks for a sign-in first and follows after it.
class BARecomAttentionCell : public ProjectFollowRow {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BARecomAttentionCell* loadFromNib();
    BARecomAttentionCell();

    void setModel(const kit::Value& project);
    void focusBtnTouched(kit::Button* sender);
    // The sign-in the button asked for is done.
    void finishLoginAndBack();
    bool attentionIsFromLogin() const { return attentionIsFromLogin_; }

private:
    // Follows with "collect/add", ends it with "collect/cancel".
    void sendFollow(const QString& hid, const kit::Value& htype, bool follow) override;
    void answered(const QString& hid, bool following, bool status, const kit::Value& result);

    bool attentionIsFromLogin_ = false;
    // What the sign-in screen holds weakly to tell this row it is done.
    std::shared_ptr<loginViewDelegate> signIn_;
};

// The followed (or, signed out, recommended) projects message (type 1): its time, a card with a
// head and a row per project.
class FocusBuildingCell : public kit::TableViewCell, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static constexpr int kCardTag = 100;
    static constexpr int kMarkerTag = 200;
    static constexpr int kHeadTitleTag = 11;
    static FocusBuildingCell* loadFromNib();
    FocusBuildingCell();

    void setModel(const kit::Value& message);
    static double getCellHeightWithModel(const kit::Value& message);
    const kit::Value& dataSource() const { return dataSource_; }
    void focusBtnTouched();
    void bgBtnTouched();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    QPointer<kit::Label> timeLabel;
    QPointer<kit::View> cardV;
    QPointer<kit::View> markerV;
    QPointer<kit::Button> focusBtn;
    QPointer<kit::Button> bgBtn;
    QPointer<kit::TableView> cellTableView;

private:
    kit::Value model_;
    kit::Value dataSource_ = kit::Value::array();
};

void buildFocusBuildingCell(FocusBuildingCell* cell);
