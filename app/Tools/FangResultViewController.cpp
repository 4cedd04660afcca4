/*
 * Shows finished calculation texts as a table of names and amounts and lets the user leave the
 * screen. Loading picks one of two layouts by xianType; the build functions fill the outlets, and
 * only then does viewDidLoad attach this object as data source and delegate. In layout 2 the
 * button and the second list take turns: expendAction shows the list and pushes the notes down,
 * and clooseTab reverses that.
 */
#include "Tools/FangResultViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "Tools/ToolsStyle.h"

const QString FangResultViewController::kFirstNote = QStringLiteral("以上结果仅供参考。");
const QString FangResultViewController::kSecondNote = QStringLiteral("房产计算结果最终以实际交易金额为准。");

namespace {
// The same name is used to ask for a cell and to create one; if they differed, no cell would be
// found for reuse.
const QString kResultCell = QStringLiteral("Cell");
}

FangResultViewController::FangResultViewController() = default;

void FangResultViewController::loadView()
{
    buildFangResultViewController(this);
}

void FangResultViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("计算结果"), bar);
    view()->setBackgroundColor(AppStyle::Colour::resultGround);

    if (xianType == QStringLiteral("1")) {
        buildFangResultListLayout(this);
    } else if (xianType == QStringLiteral("2")) {
        buildFangResultExpendLayout(this);
        kit::onTap(expendBtn, this, &FangResultViewController::expendAction);
        expendView->nameAry = nameArray_2;
        expendView->dataAry = dataArray_2;
        expendView->expendDelegate = this;
        expendView->reload();
    }
    if (oneTableView) {
        oneTableView->setDataSource(this);
        oneTableView->setDelegate(this);
        oneTableView->reloadData();
    }
}

void FangResultViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void FangResultViewController::backAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

void FangResultViewController::expendAction(kit::Button*)
{
    if (!expendView || !expendBtn || !btnView || !coverScrollview)
        return;
    expendBtn->setHidden(true);
    QRectF notes = btnView->frame();
    // The notes go 10 below the height that listHeight gives for the rows, not below the view's
    // own frame, which the layout made 20 higher than that.
    notes.moveTop(expendView->frame().top() + ExpendTableView::listHeight(static_cast<int>(nameArray_2.size())) + 10);
    btnView->setFrame(notes);
    expendView->setHidden(false);
    // The notes are 100 high, so 140 leaves 40 free under them: notes at 600 give a content height
    // of 740.
    coverScrollview->setContentSize(QSizeF(300, notes.top() + 140));
}

void FangResultViewController::clooseTab(const QString& text)
{
    // Only the tap text closes the list; other texts sent to this delegate method are ignored.
    if (text != ExpendTableView::kTapText || !expendView || !expendBtn || !coverScrollview)
        return;
    expendView->setHidden(true);
    expendBtn->setHidden(false);
    placeNotesUnderButton();
    coverScrollview->setContentSize(QSizeF(300, 500));
}

void FangResultViewController::placeNotesUnderButton()
{
    if (!btnView || !expendBtn)
        return;
    QRectF notes = btnView->frame();
    notes.moveTop(expendBtn->frame().bottom() + 15);
    btnView->setFrame(notes);
}

int FangResultViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(nameArray_1.size());
}

kit::TableViewCell* FangResultViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                    const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kResultCell);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, kResultCell);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        cell->setSeparatorInset(kit::EdgeInsets{});
        cell->setBackgroundColor(AppStyle::Colour::white);
        cell->textLabel()->setFont(ToolsStyle::resultName().font);
        cell->textLabel()->setTextColor(ToolsStyle::resultName().colour);
        cell->detailTextLabel()->setFont(ToolsStyle::resultAmount().font);
        cell->detailTextLabel()->setTextColor(ToolsStyle::resultAmount().colour);
    }
    // A reused cell still holds another row's texts, so both are set every time. value() gives an
    // empty string past the end, so a dataArray_1 shorter than nameArray_1 leaves blank amounts
    // instead of failing.
    cell->textLabel()->setText(nameArray_1.value(indexPath.row));
    cell->detailTextLabel()->setText(dataArray_1.value(indexPath.row));
    return cell;
}

double FangResultViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // Layout 2 sizes its table from the same constant with scrolling off, so returning a larger
    // height here alone would cut off the last rows.
    return kRowHeight;
}
