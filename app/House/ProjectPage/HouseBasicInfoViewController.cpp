#include "House/ProjectPage/HouseBasicInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"

using kit::Value;

HouseBasicInfoViewController::HouseBasicInfoViewController() = default;

void HouseBasicInfoViewController::loadView()
{
    buildHouseBasicInfoViewController(this);
}

void HouseBasicInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        mainTable->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    }
    AppStyle::dressPushedScreen(this, model_.screenTitle());

    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getGetHouseBasicInfo, this,
                           [this](bool status, const Value& result) { getGetHouseBasicInfo(status, result); });
    client->setDelegate(delegate);
    client->postHouseBasicInfoWithHid(Value(model_.hid()), model_.htype());
}

void HouseBasicInfoViewController::getGetHouseBasicInfo(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("加载失败")});
    if (!reply)
        return;
    model_.factsArrived(reply.data());
    if (mainTable)
        mainTable->reloadData();
}

int HouseBasicInfoViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return kRows;
}

kit::TableViewCell* HouseBasicInfoViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                        const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("cell"));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    fillHouseBasicInfoRow(cell, model_, indexPath.row);
    return cell;
}

double HouseBasicInfoViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return HouseBasicInfoViewControllerModel::rowHeight(indexPath.row);
}
