/*
 * Lists a project's dynamics and offers a call to its consultant. Loading the screen sends one
 * request; its reply goes into the model, and reloading the table then makes it ask for row
 * counts, heights and cells, all answered from that model. Tapping a row pushes the detail page
 * for its id, and the call button asks for confirmation before dialling. The model's project id
 * and type must be set before the view loads, because the request is made at that point.
 */
#include "House/ProjectPage/DynamicListViewController.h"
#include "AppShell/Widgets/CallPrompt.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/DynamicCell.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Helpers/Extension.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

#include <limits>

using kit::Value;

const QString DynamicListViewController::kFailureText = QStringLiteral("加载失败");
const QString DynamicListViewController::kNoConsultantText = QStringLiteral("当前置业顾问不在线！！！");

DynamicListViewController::DynamicListViewController() = default;

void DynamicListViewController::loadView()
{
    buildDynamicListViewController(this);
}

void DynamicListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();

    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getDynamicListWithStatus, this,
                           [this](bool status, const Value& result) { getDynamicListWithStatus(status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    client->postDynamicListWithHid(Value(model_.hid()), 1, kPageSize, model_.htype());

    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->setBackgroundColor(AppStyle::Colour::timeline);
        mainTable->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    }
    if (callButton) {
        kit::onTap(callButton, this, &DynamicListViewController::callPhone);
    }
    AppStyle::dressPushedScreen(this, model_.screenTitle());
}

void DynamicListViewController::getDynamicListWithStatus(bool status, const Value& result)
{
    // A reply that does not pass the check ends here, leaving the model and the table as they
    // were.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText});
    if (!reply)
        return;
    // The model is filled before the reload, because the table reads its rows from it.
    model_.dynamicsArrived(reply.data());
    if (mainTable)
        mainTable->reloadData();
}

int DynamicListViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_.rowCount();
}

kit::TableViewCell* DynamicListViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Each row is built from its own dynamic, so none is reused for another.
    auto* cell = new DynamicCell(kit::TableViewCell::Style::Default, QStringLiteral("cell"),
                                 model_.dynamics().at(indexPath.row), model_.isLastRow(indexPath.row));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

// Must agree with the layout in DynamicCell, whose kPictureHeight and kSpacing reappear here as
// 120 and 5. A text 40 high with a picture gives 82 + 45 + 125 = 252; in the cell that text runs
// from 62 to 102, the picture from 107 to 227, and the bubble ends at 237.
double DynamicListViewController::rowHeight(const Value& dynamic)
{
    // Covers the date and the title, which end at 57, plus the room beneath them.
    double height = 82;
    const QString content = CellText::changeString(dynamic[QStringLiteral("content")]);
    if (!content.isEmpty())
        height += Extension::sizeWithFont(content, DynamicCell::contentFont(),
                                          QSizeF(200, std::numeric_limits<double>::max()))
                      .height() +
            5;
    if (!CellText::changeString(dynamic[QStringLiteral("img")]).isEmpty())
        height += 120 + 5;
    return height;
}

double DynamicListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return rowHeight(model_.dynamics().at(indexPath.row));
}

double DynamicListViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 20;
}

kit::View* DynamicListViewController::viewForHeaderInSection(kit::TableView&, int)
{
    return makeDynamicListHeader();
}

void DynamicListViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Clears the highlight so that the row is not still selected when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto page = std::make_shared<DynamicInfoViewController>();
    // Given before the push, since the page reads its id when its view loads.
    page->setHid(model_.dynamicIdAt(indexPath.row));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

// Without a number the user gets a notice and no alert opens. Otherwise the number itself is the
// alert's title, and nothing is dialled until the answer reaches clickedButtonAtIndex.
void DynamicListViewController::callPhone(kit::Button*)
{
    const QString phone = model_.callTitle();
    if (phone.isEmpty()) {
        CallPrompt::cannotCall(kNoConsultantText);
        return;
    }
    // The alert outlives nothing: a screen closed under it is simply not told.
    auto* alert = new kit::Alert(phone, QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->onClickedButton =
        kit::guarded(this, [this](kit::Alert& shown, int index) { clickedButtonAtIndex(shown, index); });
    alert->show();
}

void DynamicListViewController::clickedButtonAtIndex(kit::Alert&, int buttonIndex)
{
    // Index 1 is the confirming button, the one after cancel; any other index leaves without
    // dialling.
    if (buttonIndex != 1)
        return;
    // The address comes from the model, not from the alert's title, so the text shown and the
    // address dialled can differ in form.
    kit::UrlOpener::open(QUrl(model_.dialAddress()));
}
