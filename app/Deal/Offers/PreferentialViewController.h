#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "kit/foundation/Timer.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

// The offer list "梵优惠": coupons, group purchases and flash sales under three tabs, each a paged
// list of its own (5 rows a page) in a table of its own. Opened from the home tab it lists the
// city's offers, from a project page (`hid`, `htype`) that project's. The flash-sale rows count
// down once a second while the list lives; a row opens its detail page.
class PreferentialViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
    Q_OBJECT

public:
    // The tabs, as the screen numbers them.
    enum OfferTab { GroupPurchases = 1, FlashSales = 2, Coupons = 3 };
    static constexpr int kPageSize = 5;

    PreferentialViewController();
    ~PreferentialViewController() override;

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(const QString& value) { htype_ = value; }
    QString htype() const { return htype_; }

    void loadView() override;
    void viewDidLoad() override;

    // The tab whose table shows.
    int findPreferentialType() const { return shownTab_; }
    // A tab's rows; the flash sales' with every countdown up to the last second.
    const kit::Value& rowsOf(int tab) const;
    int pageOf(int tab) const;
    kit::TableView* tableOf(int tab) const;
    // The countdown's timer while it runs (the list starts it with the first flash sales).
    std::weak_ptr<kit::Timer> countdownTimer() const { return timer_; }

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
    QPointer<kit::Button> groupbuyingButton;
    QPointer<kit::Button> seckillButton;
    QPointer<kit::Button> preferentialButton;
    QPointer<kit::Button> searchField;
    QPointer<kit::Label> label_show;
    QPointer<kit::Label> label_back;
    // One table per tab, by tab number (index 0 unused).
    std::array<QPointer<kit::TableView>, 4> tables;

private:
    void selectTab(int tab);
    void showTab(int tab);
    void fetch(int tab, const PagedList::Request& request);
    void reply(int tab, quint64 ticket, bool status, const kit::Value& result);
    int tabOf(const kit::TableView& table) const;
    void buyCoupon(const kit::Value& row);
    void stopTimer();
    // The countdown's seconds reach a flash-sale row when it is shown or read, not at every tick:
    // a tick counts the second and steps only the rows on screen. Each row keeps the count it was
    // stepped to (rows that come with a later page start at the count of their arrival).
    void countRows() const;
    kit::Value countedRow(int index) const;
    void countAllRows() const;

    QString hid_;
    QString htype_;
    QString usercode_;
    int shownTab_ = Coupons;
    int chosenTab_ = Coupons;
    std::array<std::unique_ptr<PagedListTable>, 4> pagers_;
    std::shared_ptr<kit::Timer> timer_;
    qint64 countdownSeconds_ = 0;
    mutable kit::Value countedRows_;
    mutable std::vector<qint64> rowSeconds_;
};

void buildPreferentialViewController(PreferentialViewController* screen);
