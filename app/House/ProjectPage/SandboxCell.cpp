/*
 * Puts a web view into a table row and catches the building links followed in it. The row is the
 * web view's delegate, so each address it is asked about is first split into link parts: no parts
 * means an ordinary load, otherwise the load is cancelled and gotoHouse pushes the building's room
 * grid.
 */
#include "House/ProjectPage/SandboxCell.h"
#include "AppShell/Style/Page.h"

#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "kit/ui/NavigationController.h"

SandboxCell* SandboxCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new SandboxCell(reuseIdentifier);
    buildSandboxCell(cell);
    return cell;
}

SandboxCell::SandboxCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

void buildSandboxCell(SandboxCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    cell->setFrame(QRectF(0, 0, width, 200));
    auto* web = new kit::WebView(QRectF(0, 0, width, 200));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    cell->contentView()->addSubview(web);
    web->setDelegate(cell);
    cell->webView = web;
}

bool SandboxCell::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    const QStringList parts = FloorChooseHouseVC::buildingLinkParts(url);
    if (parts.isEmpty())
        return true;
    gotoHouse(parts);
    return false;
}

void SandboxCell::gotoHouse(const QStringList& parts)
{
    HouseDetailViewController* page = nullptr;
    // Climbs the responder chain to the nearest project page; dynamic_cast gives null for every
    // other responder, so a row outside such a page ends with none.
    for (kit::Responder* next = nextResponder(); next && !page; next = next->nextResponder())
        page = dynamic_cast<HouseDetailViewController*>(next);
    if (!page || parts.size() < 2)
        return;
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setBid(parts[1]);
    // The grid asks for the project's buildings by its id: without it the request could not
    // even be sent, so the row hands over the project page's project as well.
    kit::Value project =
        page->buildingDic().isDictionary() ? page->buildingDic().mutableDeepCopy() : kit::Value::dictionary();
    // Set on a deep copy or a new dictionary, so the page's own buildingDic does not change.
    project.set(QStringLiteral("hid"), page->hid());
    grid->setHouseDic(project);
    grid->setHtype(page->htype());
    if (kit::NavigationController* navigation = page->navigationController())
        navigation->pushViewController(grid, true);
}
