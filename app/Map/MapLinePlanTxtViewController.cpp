/*
 * Lists a route's step texts in a table, one row for each string handed over through setItemArr.
 * loadView makes the table, viewDidLoad makes this controller its data source and delegate, and
 * the table then asks for the row count, heights and cells. Tags are stripped only while a cell is
 * filled, so itemArr_ keeps the strings as they came.
 */
#include "Map/MapLinePlanTxtViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Map/ItemTableViewCell.h"

MapLinePlanTxtViewController::MapLinePlanTxtViewController() = default;

QString MapLinePlanTxtViewController::subHtmlStr(const QString& text)
{
    // After the split at "<" each piece but the first begins inside a tag, and parts[1] is the
    // text behind that tag. "Turn <b>left</b> now" splits into "Turn ", "b>left" and "/b> now",
    // which gives "Turn left now". An empty text still yields one empty piece, so first() has
    // something to return.
    const QStringList pieces = text.split(u'<');
    QString result = pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList parts = pieces[i].split(u'>');
        if (parts.size() >= 2)
            result += parts[1];
    }
    return result;
}

void MapLinePlanTxtViewController::loadView()
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    // Under the bar: the first step's red mark is the start of the timeline.
    const double top = page.top();
    tableView = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top));
    tableView->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(tableView);
    setView(root);
}

void MapLinePlanTxtViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("路线详情"), 120);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

int MapLinePlanTxtViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(itemArr_.size());
}

kit::TableViewCell* MapLinePlanTxtViewController::cellForRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("identifier");
    auto* cell = qobject_cast<ItemTableViewCell*>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = new ItemTableViewCell(identifier);
    // Runs for new and reused cells alike, since a reused cell was filled for another row.
    cell->configure(indexPath.row, static_cast<int>(itemArr_.size()), subHtmlStr(itemArr_[indexPath.row]));
    return cell;
}

double MapLinePlanTxtViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return ItemTableViewCell::kHeight;
}
