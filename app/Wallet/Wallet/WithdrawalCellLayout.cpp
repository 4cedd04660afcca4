#include "Wallet/Wallet/WithdrawalCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Image.h"
#include "Wallet/Wallet/WalletStyle.h"

namespace {

constexpr double kWidth = 320;
constexpr double kMargin = 10;
constexpr double kGap = 6;  // between the project, "佣金" and the amount
constexpr double kChoiceRight = 45;
constexpr double kAmountWidth = 80;  // "￥99999.99" at 14 points
constexpr double kKindWidth = 28;  // "佣金" at 13 points

}  // namespace

void buildWithdrawalCell(WithdrawalCell* cell)
{
    cell->setFrame(QRectF(0, 0, kWidth, WithdrawalCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    const double height = WithdrawalCell::kRowHeight;
    auto* choice = new kit::Button(QRectF(5, 2, 40, 40));
    choice->setImage(kit::Image::named(QStringLiteral("uncheck_icon.png")));
    choice->setImage(kit::Image::named(QStringLiteral("check_icon.png")), kit::Control::Selected);
    choice->setImage(kit::Image::named(QStringLiteral("check_icon.png")),
                     kit::Control::Selected | kit::Control::Highlighted);
    c->addSubview(choice);
    cell->btn_select = choice;
    // From the right: the amount, "佣金", and the project's item in what is left, on two lines
    // where one does not hold it, kept clear of "佣金".
    const double amountX = kWidth - kMargin - kAmountWidth;
    const double kindX = amountX - kGap - kKindWidth;
    cell->incomemoney = AppStyle::label(c, QRectF(amountX, 0, kAmountWidth, height), WalletStyle::commissionAmount());
    cell->incometype = AppStyle::label(c, QRectF(kindX, 0, kKindWidth, height), WalletStyle::commissionKind());
    cell->business =
        AppStyle::label(c, QRectF(kChoiceRight, 0, kindX - kGap - kChoiceRight, height), WalletStyle::commissionItem());
    cell->business->setNumberOfLines(2);
    cell->idlabel = AppStyle::label(c, QRectF(0, 0, 0, 0), WalletStyle::noText());
    cell->idlabel->setHidden(true);
}
