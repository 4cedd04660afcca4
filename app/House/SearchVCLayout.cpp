/*
 * Builds the search page's content inside one body view, so a rebuild can drop everything by
 * removing that single view. The hot-term chips are made without titles and their pointers kept in
 * hotButtons_, while the history table gets its rows through the controller. Whether the history
 * part is built depends on the list the model holds, so that list must be read before this runs.
 */
#include "House/SearchVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseStyle.h"
#include "kit/ui/Tap.h"

void buildSearchVCBody(SearchVC* controller)
{
    const QRectF page = AppStyle::Page::frame();
    // A new build replaces the views of the one before; the history block appears only when
    // there is a history.
    if (controller->body_) {
        controller->body_->removeFromSuperview();
        controller->body_->deleteLater();
    }
    auto* body = new kit::View(controller->view()->bounds());
    controller->body_ = body;
    controller->view()->addSubview(body);

    AppStyle::label(body, QRectF(10, 68, 70, 30), HouseStyle::hotTermsHeading(), QStringLiteral("热门搜索"));
    // The 68 is two side margins of 20 and two gaps of 14: a page 320 wide gives chips 84 wide at
    // 20, 118 and 216.
    const double width = (page.width() - 68) / 3;
    for (size_t i = 0; i < controller->hotButtons_.size(); ++i) {
        auto* button = new kit::Button(QRectF(20 + static_cast<double>(i) * (width + 14), 110, width, 35),
                                       kit::Button::Type::Custom);
        button->setBackgroundColor(AppStyle::Colour::white);
        button->setTitle(QString());
        AppStyle::buttonTitle(button, HouseStyle::hotTerm().font, HouseStyle::hotTerm().colour);
        button->contentEdgeInsets = {0, SearchVCModel::kHotTermPadding, 0, SearchVCModel::kHotTermPadding};
        button->setCornerRadius(3);
        kit::onTap(button, controller, &SearchVC::hotTouchBtn);
        body->addSubview(button);
        controller->hotButtons_.at(i) = button;
    }

    if (!controller->model_.hasHistory())
        return;
    AppStyle::label(body, QRectF(10, 150, 70, 30), HouseStyle::historyHeading(), QStringLiteral("搜索记录"));
    // Starting at 180, this height ends the table 50 points above the page's bottom.
    auto* table = new kit::TableView(QRectF(0, 180, page.width(), page.bottom() - 230), kit::TableView::Style::Plain);
    table->setDelegate(controller);
    table->setDataSource(controller);
    // No separators below the last entry.
    table->setTableFooterView(new kit::View(QRectF(0, 0, page.width(), 0)));
    body->addSubview(table);
    controller->tabelview_ = table;
}
