#include "User/MyLists/RecomHouseCell.h"

#include "User/MyLists/MyAttentionViewController.h"
#include "House/ProjectUnitTypes/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Font.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

const QString RecomHouseCell::kReuseIdentifier = QStringLiteral("RecomHouseCell");
const QString RecomHouseCell::kFollowTitle = QStringLiteral("立即关注");
const QString RecomHouseCell::kUnfollowTitle = QStringLiteral("取消关注");

RecomHouseCell* RecomHouseCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecomHouseCell(reuseIdentifier);
    buildRecomHouseCell(cell);
    kit::onTap(cell->attentionBtn, cell, &RecomHouseCell::attentionAction);
    return cell;
}

RecomHouseCell::RecomHouseCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void RecomHouseCell::setModel(const kit::Value& model)
{
    model_ = model.isDictionary() ? model : kit::Value::dictionary();
    UnitTypeStrip::setText(nameLab, CellText::changeString(model_["housename"]));
    UnitTypeStrip::setText(areaLab, CellText::changeString(model_["area"]));
    UnitTypeStrip::setText(priceLab, CellText::changeString(model_["price"], QString(), QStringLiteral("价格待定")));
    UnitTypeStrip::showPicture(picImage, model_["pic"], QStringLiteral("default_img_220x180"),
                               CellText::EmptyRule::Standard);
    if (attentionBtn)
        attentionBtn->setTitle(model_["isattention"].boolValue() ? kUnfollowTitle : kFollowTitle);
}

void RecomHouseCell::attentionAction(kit::Button*)
{
    // One request at a time: a second tap while the first waits sends nothing.
    if (waiting_)
        return;
    const kit::Value item = model_.copy();
    if (CellText::changeString(item["hid"]).isEmpty())
        return;
    if (item["isattention"].boolValue())
        unfollow(item);
    else
        follow(item);
}

void RecomHouseCell::follow(const kit::Value& item)
{
    const QString hid = CellText::changeString(item["hid"]);
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getAttentionBuildHouseResult, this,
                           [this, hid](bool status, const kit::Value& result) { followed(hid, true, status, result); });
    client->setDelegate(delegate);
    waiting_ = true;
    client->postAttentionBuildHouseByHid(item["hid"], item["htype"], kit::Value(QStringLiteral("")));
}

void RecomHouseCell::unfollow(const kit::Value& item)
{
    const QString hid = CellText::changeString(item["hid"]);
    waiting_ = true;
    if (isFromFavorList_) {
        // Following from the favourites list is a project favourite: ending it ends the favourite.
        auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
        const auto delegate = QVReplyBlock::make(
            QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus, this,
            [this, hid](bool status, const kit::Value& result) { followed(hid, false, status, result); });
        client->setDelegate(delegate);
        client->posCancelCollectHouseTypeWithHid(item["hid"], item["htype"].intValue(), 1);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getCancelAttentionBuildHouseResult, this,
        [this, hid](bool status, const kit::Value& result) { followed(hid, false, status, result); });
    client->setDelegate(delegate);
    client->postCancelAttentionBuildHouseByHid(item["hid"], item["htype"], kit::Value(QStringLiteral("")));
}

void RecomHouseCell::followed(const QString& hid, bool following, bool status, const kit::Value& result)
{
    waiting_ = false;
    // A refusal says why; the row stays as it was.
    if (!QVReplyCheck::take(status, result,
                            {.failureText = QStringLiteral("操作失败"), .overlay = QVReplyOverlay::None}))
        return;
    // The row may show another project by now (reused while the request was out).
    if (CellText::changeString(model_["hid"]) == hid) {
        model_.set(QStringLiteral("isattention"), following);
        if (attentionBtn)
            attentionBtn->setTitle(following ? kUnfollowTitle : kFollowTitle);
    }
    if (following)
        return;
    auto* screen = dynamic_cast<MyAttentionViewController*>(UnitTypeStrip::nearest<kit::ViewController>(this));
    if (screen)
        screen->removeFollowed(hid);
}

void buildRecomHouseCell(RecomHouseCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, RecomHouseCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->picImage = UnitTypeStrip::picture(c, QRectF(10, 9, 100, 80));
    cell->nameLab = AppStyle::label(c, QRectF(120, 10, 190, 22), AppStyle::text(16, AppStyle::Colour::title));
    cell->areaLab = AppStyle::label(c, QRectF(120, 38, 120, 18), AppStyle::text(13, AppStyle::Colour::detail));
    cell->priceLab = AppStyle::label(c, QRectF(120, 64, 120, 20), AppStyle::text(14, AppStyle::Colour::price));
    auto* button = new kit::Button(QRectF(236, 58, 74, 28));
    button->titleLabel()->setFont(kit::Font::system(13));
    button->setTitleColor(AppStyle::Colour::barButton);
    button->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    button->setBorder(1, AppStyle::Colour::barButton);
    button->setCornerRadius(3);
    c->addSubview(button);
    cell->attentionBtn = button;
}
