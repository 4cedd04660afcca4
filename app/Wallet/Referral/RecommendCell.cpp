/*
 * Shows one project in a table row and passes presses of its button on with the row number. A cell
 * is created and laid out once, then filled again by loadDatas for each row it shows; the button's
 * tag carries the row from there to the press, where the delegate is told.
 */
#include "Wallet/Referral/RecommendCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Referral/ReferralModel.h"
#include "kit/ui/Tap.h"
#include "Wallet/Referral/ReferralStyle.h"

using kit::Value;

RecommendCell* RecommendCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new RecommendCell(reuseIdentifier);
    buildRecommendCell(cell);
    // The layout creates the button, so the tap can be connected only after buildRecommendCell. A
    // reused cell keeps this connection.
    kit::onTap(cell->recommendBtn, cell, &RecommendCell::recommendBtnPressed);
    return cell;
}

RecommendCell::RecommendCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void RecommendCell::loadDatas(const Value& row, int index)
{
    buildingName->setText(CellText::changeString(row[QStringLiteral("buildingname")]));
    priceLabel->setText(ReferralModel::priceText(row[QStringLiteral("price")]));
    adressLabel->setText(CellText::changeString(row[QStringLiteral("areaname")]));
    rewardLabel->setText(CellText::changeString(row[QStringLiteral("commission")]));
    UnitTypeStrip::showPicture(buildingImage, row[QStringLiteral("img")], QStringLiteral("default_img_166x136"),
                               CellText::EmptyRule::Standard);
    // The tag has to be renewed with the texts: a cell reused for row 7 after row 2 would
    // otherwise still report 2.
    recommendBtn->setTag(index);
}

void RecommendCell::recommendBtnPressed(kit::Button* sender)
{
    // The delegate is held weakly, so the cell does not keep it alive; once it is gone, a press
    // does nothing.
    if (const auto delegate = delegate_.lock())
        delegate->selectRow(sender->tag());
}

void buildRecommendCell(RecommendCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, RecommendCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* pressed = new kit::View(QRectF(0, 0, 320, RecommendCell::kRowHeight));
    pressed->setBackgroundColor(AppStyle::Colour::selectedRow);
    cell->setSelectedBackgroundView(pressed);
    kit::View* c = cell->contentView();
    // The picture ends at 10 + 93 = 103, which leaves 10 points under it in a row of 113. The
    // texts start at 140, 10 points right of its edge.
    cell->buildingImage = UnitTypeStrip::picture(c, QRectF(10, 10, 120, 93));
    cell->buildingName =
        AppStyle::label(c, QRectF(140, 10, 170, 22), {AppStyle::Font::title(), AppStyle::Colour::title, Qt::AlignLeft});
    cell->priceLabel = AppStyle::label(c, QRectF(140, 34, 170, 20), ReferralStyle::commission());
    cell->adressLabel = AppStyle::label(c, QRectF(140, 57, 110, 20), ReferralStyle::district());
    AppStyle::label(c, QRectF(140, 82, 40, 20), ReferralStyle::commissionCaption(), QStringLiteral("佣金："));
    cell->rewardLabel = AppStyle::label(c, QRectF(180, 82, 130, 20), ReferralStyle::commission());
    // The button beside the district, clear of the reward's line.
    cell->recommendBtn = WalletLayout::framedRowButton(c, QRectF(258, 52, 52, 26), QStringLiteral("推荐"));
}
