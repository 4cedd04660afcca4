#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "全民营销", the marketing menu: under a header with the user's head picture and name, customer
// referral, prize shares and old-brings-new. The navigation bar hides while it shows; the header
// has its own back control. The head picture follows the lists' picture rule (kept in the
// project pages' picture module; off Wi-Fi with pictures only on Wi-Fi, the layout's picture).
class NationalMarketingViewController : public kit::ViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kHeaderHeight = 200;
    static constexpr double kRowHeight = 60;

    NationalMarketingViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBarBtnAction(kit::Button* sender);

    // The rows' texts and pictures.
    static QString rowTitle(int section);
    static QString rowPicture(int section);
    // The head picture's address, empty without one.
    static QString avatarAddress();

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    bool headerSticksInSection(kit::TableView&, int) override { return false; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> headerView;
    QPointer<kit::ImageView> avatarImage;
    QPointer<kit::Label> userNameLab;
    QPointer<kit::Button> backBtn;

private:
    void showAvatar();
};

// The layout "NationalMarketingViewController": the table over the whole screen and its header
// (back control, title, head picture, name).
void buildNationalMarketingViewController(NationalMarketingViewController* controller);
