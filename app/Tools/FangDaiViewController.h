#pragma once

#include "AppShell/Widgets/TabStrip.h"
#include "Tools/FangDaiModel.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SegmentedControl.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>

// The calculator. A segmented control in the bar switches between the mortgage page ("房贷计算":
// a commercial, provident-fund or combined loan, repaid by equal instalments or equal principal)
// and the purchase-tax page ("税费计算": unit price and area). "开始计算" computes on the device
// and opens the result screen; nothing is sent or stored. Terms and rates are picked from a
// value list over a dimmed cover; each loan form keeps its own values while the screen lives,
// and the tax page opens empty every time it is chosen. The rules are FangDaiModel's.
class FangDaiViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kListRowHeight = 44;

    FangDaiViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The segment chosen in the bar.
    void selectedChanged();
    // Opens the value list of the row tagged as the sender is.
    void chooseAction(kit::Button* sender);
    // The dimmed cover: closes the list and changes nothing.
    void tap();
    // Every amount field gives up the keyboard.
    void closeKeyBoad();
    // "开始计算" on a loan form and on the tax page.
    void jiSuanAction(kit::Button* sender);
    void shuiFeiJiSuanAction(kit::Button* sender);
    // Builds the tax page's form anew, empty.
    void addShuiFeiJiSuan();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // The kind bar stays at the page's top once the page scrolls past it.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    const FangDaiModel& model() const { return model_; }

    // Outlets of the layout.
    QPointer<kit::SegmentedControl> segment;
    QPointer<kit::ScrollView> userContentView;  // the mortgage page
    QPointer<kit::ScrollView> shuiFeiContentView;  // the tax page
    QPointer<kit::View> kindBar;  // "贷款类别"
    QPointer<kit::View> methodBar;  // "还款方式"
    QPointer<TabStrip> kindTabs;  // 商贷, 公积金, 组合 (Kind)
    QPointer<TabStrip> methodTabs;  // 等额本息, 等额本金
    QPointer<kit::View> shangDaiView;
    QPointer<kit::View> gongView;
    QPointer<kit::View> zuHeView;
    QPointer<kit::TextField> shangZong;
    QPointer<kit::TextField> gongZong;
    QPointer<kit::TextField> gongDai;
    QPointer<kit::TextField> shangDai;
    QPointer<kit::Label> shangZongNian;
    QPointer<kit::Label> label_2;
    QPointer<kit::Label> gongZongNian;
    QPointer<kit::Label> zuHeNian;
    QPointer<kit::Label> label_6;
    std::vector<QPointer<kit::Button>> listButtons;  // the value rows, tagged 4, 5, 9, 11, 12
    std::array<QPointer<kit::Button>, 3> jiSuanButtons;  // on the commercial, provident, combined forms
    QPointer<kit::View> coverView;
    QPointer<kit::View> popIMgview;
    QPointer<kit::Label> popLabel;
    QPointer<kit::TableView> popTableView;
    // The tax form of the latest build.
    QPointer<kit::View> shuiFeiPanel;
    QPointer<kit::TextField> shuiFei_DanJia;
    QPointer<kit::TextField> shuiFei_MianJi;
    QPointer<kit::Button> shuiFeiButton;

private:
    // The loan kind (its form shown, the others' fields giving up the keyboard) and the repayment
    // method, by their place in their bars.
    void chooseKind(int index);
    void chooseMethod(int index);
    void showLabels();
    void showResult(const FangDaiModel::Result& result);
    static void alert(const QString& message);
    void keepKindBarInSight(bool keyboardShown);
    bool amountFitsUnderKindBar() const;

    FangDaiModel model_;
    bool pinsKindBar_ = false;
};

// The layout "FangDaiViewController": the bar's segmented control, the mortgage page with its
// kind and method bars and three loan forms, the hidden tax page, and the value list over its
// cover.
void buildFangDaiViewController(FangDaiViewController* controller);
// The tax form, new and empty, over the tax page.
void buildShuiFeiForm(FangDaiViewController* controller);
