#include "Wallet/Wallet/MyWithdrawalViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Wallet/WalletStyle.h"

void buildMyWithdrawalViewController(MyWithdrawalViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    controller->mainScroll = scroll;

    // The rows, the total and the button under them (placed by placeMyWithdrawalRows).
    const double listHeight = 10;
    auto* content = new kit::View(QRectF(0, 0, width, listHeight + 130));
    content->setBackgroundColor(AppStyle::Colour::page);
    scroll->addSubview(content);
    scroll->setContentSize(content->frame().size());
    controller->userView = content;

    auto* table = new kit::TableView(QRectF(0, 0, width, listHeight));
    table->setBackgroundColor(AppStyle::Colour::page);
    // The table is made as high as its rows and the outer scroll view moves the page, so the total
    // and the button scroll along with the list.
    table->setScrollEnabled(false);
    content->addSubview(table);
    controller->mainTable = table;

    auto* totalLine = new kit::View(QRectF(0, listHeight + 10, width, 44));
    controller->totalLine = totalLine;
    totalLine->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(totalLine);
    AppStyle::label(totalLine, QRectF(15, 0, 100, 44), WalletStyle::formLabel(), QStringLiteral("合计（元）"));
    // Starts where the caption ends, 15 + 100 = 115, and leaves 15 points free on the right.
    controller->withdrawalMoney = AppStyle::label(totalLine, QRectF(115, 0, width - 130, 44),
                                                  WalletStyle::withdrawalTotal(), QStringLiteral("0.00"));

    const QSizeF button = WalletLayout::redButtonSize();
    controller->withdrawalBtn = WalletLayout::redButton(
        content, QRectF((width - button.width()) / 2, listHeight + 70, button.width(), button.height()),
        QStringLiteral("提现"));

    controller->recordBtn = WalletLayout::barButton(QStringLiteral("提现记录"), QSizeF(70, 44));
    controller->setView(root);
}

void placeMyWithdrawalRows(MyWithdrawalViewController* controller, int rows)
{
    const double width = controller->userView->frame().width();
    // The 10 is the section header. With no rows the list is 10 high, the total line runs from 20
    // to 64 and the button starts at 80, as first built.
    const double listHeight = 10 + rows * WithdrawalCell::kRowHeight;
    controller->mainTable->setFrame(QRectF(0, 0, width, listHeight));
    controller->totalLine->setFrame(QRectF(0, listHeight + 10, width, 44));
    QRectF button = controller->withdrawalBtn->frame();
    button.moveTop(listHeight + 70);
    controller->withdrawalBtn->setFrame(button);
    // The order matters: the content's height comes from the button's new bottom edge, and the
    // scroll range from the content's new frame.
    controller->userView->setFrame(QRectF(0, 0, width, button.bottom() + 20));
    controller->mainScroll->setContentSize(controller->userView->frame().size());
}
