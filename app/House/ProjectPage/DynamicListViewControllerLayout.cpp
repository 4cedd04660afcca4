/*
 * Builds the timeline page in code: a table ending 45 points above the page's bottom and a call
 * button filling that strip. The widgets go back through the controller's own pointers. No data
 * source, delegate or button action is set here, so the controller must attach them.
 */
#include "House/ProjectPage/DynamicListViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/ProjectPageStyle.h"

namespace {

constexpr double kCallBarHeight = 45;

}  // namespace

void buildDynamicListViewController(DynamicListViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::timeline, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(AppStyle::Page::frameAbove(kCallBarHeight));
    root->addSubview(table);
    const QRectF page = root->frame();
    auto* call = new kit::Button(QRectF(0, page.height() - kCallBarHeight, page.width(), kCallBarHeight));
    call->setTitle(QStringLiteral("联系置业顾问"));
    AppStyle::buttonTitle(call, ProjectPageStyle::callBar().font, ProjectPageStyle::callBar().colour);
    call->setBackgroundColor(AppStyle::Colour::price);
    root->addSubview(call);
    controller->mainTable = table;
    controller->callButton = call;
    controller->setView(root);
}

kit::View* makeDynamicListHeader()
{
    // It has the page's own background colour, so it reads as 20 points of empty space above the
    // rows.
    auto* header = new kit::View(QRectF(0, 0, AppStyle::Page::frame().width(), 20));
    header->setBackgroundColor(AppStyle::Colour::timeline);
    return header;
}
