#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "修改安全密码": replaces the pay security password, given the old one once and the new one
// twice, in a table of three secure fields (tags 10, 11, 12). Both passwords leave only as their
// hashes. An accepted change closes the screen; a refused or failed one says why and keeps the
// input. The pay security menu pushes it with nothing set.
class ModifySecurityCodeViewController : public kit::ViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate,
                                         public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int kOldPasswordTag = 10;
    static constexpr int kNewPasswordTag = 11;
    static constexpr int kConfirmationTag = 12;

    ModifySecurityCodeViewController();

    void loadView() override;
    void viewDidLoad() override;

    void enterBtnClick(kit::Button* sender);
    void getUpdateSafePsdWithStatus(bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    // The field of a tag (10 old, 11 new, 12 confirmation), once its row is shown.
    kit::TextField* fieldWithTag(int tag) const;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> enterButton;

private:
    QString textOf(int tag) const;
    bool sending_ = false;
};

// The layout "ModifySecurityCodeViewController": the table that does not scroll and the confirm
// button under it.
void buildModifySecurityCodeViewController(ModifySecurityCodeViewController* controller);
// A row's password field of `tag`, hidden text, showing `placeholder` while empty.
kit::TextField* buildModifySecurityCodeField(int tag, const QString& placeholder);
