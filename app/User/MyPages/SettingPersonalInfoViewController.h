#pragma once

#include "User/MyPages/SettingPersonalInfoModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

class QVSwitch;

// "设置个人信息": the signed-in user's profile (nickname, full name, sex, identity-card number,
// address; the phone number is shown only). Edits change a working copy; "保存" sends the whole
// profile with "user/update" and, once the server accepted it, makes the copy the stored login
// data and goes back to the root of the stack. "取消" leaves without storing anything.
class SettingPersonalInfoViewController : public kit::ViewController,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kFailureText;  // "保存失败"

    SettingPersonalInfoViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void leftBarBtnAction();
    void rightButtonPressed();
    void sexaswitchChange();
    // A prompt's answer: button 1 ("确定") with the typed text.
    void promptAnswered(int tag, int buttonIndex, const QString& text);
    void getUpdateUserInfoWithStatus(bool status, const kit::Value& result);

    const SettingPersonalInfoModel& model() const { return model_; }
    bool isSave() const { return isSave_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout, and the switch made on the first display of its row.
    QPointer<kit::TableView> mainTable;
    QPointer<QVSwitch> sexSwitch;

private:
    void showPrompt(int tag);

    SettingPersonalInfoModel model_;
    bool isSave_ = false;
    bool saving_ = false;
};

// The layout "SettingPersonalInfoViewController": the grouped list on the grey ground.
void buildSettingPersonalInfoViewController(SettingPersonalInfoViewController* controller);
