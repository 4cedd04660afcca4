#pragma once

#include "Tools/ExpendTableView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

// "计算结果": the captions and value texts of a calculation, then two notes. The calculator hands
// over finished texts; this screen only lays them out, once, when its view loads. Layout "1" is a
// plain list with the notes as its footer (every calculation asks for it); layout "2" adds, under
// the list, a button "月均还款" that opens a second, collapsible list, which a tap on any of its
// rows closes again. Any other layout leaves the page empty under the bar.
class FangResultViewController : public kit::ViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public ExpendDelegate {
    Q_OBJECT

public:
    static const QString kFirstNote;  // "以上结果仅供参考。"
    static const QString kSecondNote;  // "房产计算结果最终以实际交易金额为准。"
    static constexpr double kRowHeight = 44;

    FangResultViewController();

    // Set before the view loads.
    QString xianType;
    QStringList nameArray_1;
    QStringList dataArray_1;
    QStringList nameArray_2;
    QStringList dataArray_2;

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Button* sender);
    // Back to the first screen of the stack.
    void backAction(kit::Button* sender);
    void expendAction(kit::Button* sender);
    void clooseTab(const QString& text) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> oneTableView;
    QPointer<kit::View> btnView;
    QPointer<kit::ScrollView> coverScrollview;
    QPointer<ExpendTableView> expendView;
    QPointer<kit::Button> expendBtn;

private:
    void placeNotesUnderButton();
};

// The layout "FangResultViewController": the page and, for layout "2", the scroll view the
// collapsible layout is built in.
void buildFangResultViewController(FangResultViewController* controller);
// Layout "1": the list with the notes panel as its footer.
void buildFangResultListLayout(FangResultViewController* controller);
// Layout "2": the list, the caption and expand button, the hidden collapsible list and the notes.
void buildFangResultExpendLayout(FangResultViewController* controller);
