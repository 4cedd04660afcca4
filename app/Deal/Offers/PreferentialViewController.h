#pragma once

#include "AppShell/Helpers/CountdownClock.h"
#include "AppShell/Paging/PagedListTable.h"
#include "AppShell/Widgets/TabStrip.h"
#include "Deal/Offers/PreferentialViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>
#include <memory>

// The offer list "梵优惠": coupons, group purchases and flash sales under three tabs, each a paged
// list of its own (5 rows a page) in a table of its own. Opened from the home tab it lists the
// city's offers, from a project page (`hid`, `htype`) that project's. The flash-sale rows count
// down once a second while the list lives; a row opens its detail page. An offer taken further on
// (OfferTaken.h) has every loaded tab ask for its first page again.
class PreferentialViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
    Q_OBJECT

public:
    // The tabs, as the screen numbers them.
    enum OfferTab {
        GroupPurchases = PreferentialViewControllerModel::GroupPurchases,
        FlashSales = PreferentialViewControllerModel::FlashSales,
        Coupons = PreferentialViewControllerModel::Coupons
    };
    static constexpr int kPageSize = PreferentialViewControllerModel::kPageSize;

    PreferentialViewController();
    ~PreferentialViewController() override;

    void setHid(const QString& value) { model_.setProject(value, model_.htype()); }
    QString hid() const { return model_.hid(); }
    void setHtype(const QString& value) { model_.setProject(model_.hid(), value); }
    QString htype() const { return model_.htype(); }

    void loadView() override;
    void viewDidLoad() override;

    // The tab whose table shows.
    int findPreferentialType() const { return shownTab_; }
    // A tab's rows; the flash sales' with every countdown up to the last second.
    const kit::Value& rowsOf(int tab) const;
    int pageOf(int tab) const;
    kit::TableView* tableOf(int tab) const;
    // The countdown's timer while it runs (the list starts it with the first flash sales).
    std::weak_ptr<kit::Timer> countdownTimer() const { return countdown_.timer(); }

    // Actions of the layout.
    void groupbuyingButtonPressed();
    void seckillButtonPressed();
    void preferentialButtonPressed();
    void searchPressed();
    void leftBarBtnAction();

    // One second of the flash-sale countdown.
    void startTimer();

    // The table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::Button> searchField;
    // The strip of the three tabs (PreferentialViewControllerModel::placeOf gives a tab's place).
    QPointer<TabStrip> tabs;
    // One table per tab, by tab number (index 0 unused).
    std::array<QPointer<kit::TableView>, 4> tables;

private:
    void askAgain();
    void selectTab(int tab);
    void showTab(int tab);
    void fetch(int tab, const PagedList::Request& request);
    void reply(int tab, quint64 ticket, bool status, const kit::Value& result);
    int tabOf(const kit::TableView& table) const;
    void buyCoupon(const kit::Value& row);
    void stopTimer();
    // A flash-sale row stepped to the countdown's second (the model keeps the count).
    kit::Value countedRow(int index) const;

    PreferentialViewControllerModel model_;
    QString usercode_;
    int shownTab_ = Coupons;
    int chosenTab_ = Coupons;
    std::array<std::unique_ptr<PagedListTable>, 4> pagers_;
    CountdownClock countdown_;
};

void buildPreferentialViewController(PreferentialViewController* screen);
