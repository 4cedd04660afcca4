#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The my-pages tab: a grouped list of one-row sections, the head (picture and nickname, or the
// sign-in and register buttons) and the entries to followed projects, orders, browsing history,
// the comparison and the settings; for a signed-in user the bill and the share rewards too,
// after the orders. It sends no request; it redraws from the stored
// account on every appearance. Rows that need an account show a short please-sign-in notice to
// a signed-out user instead of opening.
class MyViewController : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kNoticeFade = 0.2;
    static constexpr double kNoticeShown = 1.0;

    MyViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void showPleaseLogin();
    void closePleaseLogin();

    bool islogin() const { return islogin_; }

    // Table data source and delegate.
    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> itemTableView;
    QPointer<kit::Label> label_login;

private:
    std::shared_ptr<kit::ViewController> screenForSection(int section) const;

    bool islogin_ = false;
};

// The layout "MyViewController": the grouped list and the hidden notice over it.
void buildMyViewController(MyViewController* controller);
