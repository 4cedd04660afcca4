/*
 * Lists district names in a table and passes a tapped one to a delegate. loadView() makes the
 * table, and viewDidLoad() settles the names before connecting the table to this object, which
 * then answers from addressArr_. setAddressArr() does not reload the table, so the caller's names
 * should be set before the view loads.
 */
#include "Map/RadarAddressTable.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "Map/MapStyle.h"

RadarAddressTable::RadarAddressTable() = default;

void RadarAddressTable::loadView()
{
    const QRectF page = AppStyle::Page::frame();
    const double top = page.top();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    tableView_ = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top));
    root->addSubview(tableView_);
    setView(root);
}

void RadarAddressTable::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("选择地区"), AppStyle::PushedBar::wordsBack());
    initTestData();
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
}

void RadarAddressTable::initTestData()
{
    // The flag is tested rather than the list, so an empty list set by the caller stays empty and
    // is not replaced by the sample.
    if (addressSet_)
        return;
    addressArr_ = {QStringLiteral("武侯区"),  QStringLiteral("成华区"), QStringLiteral("锦江区"),
                   QStringLiteral("青羊区"),  QStringLiteral("高新区"), QStringLiteral("高新西区"),
                   QStringLiteral("成都周边")};
}

int RadarAddressTable::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(addressArr_.size());
}

kit::TableViewCell* RadarAddressTable::cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("districtCellIdentifier");
    kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
        // The font is set once, when the cell is made; the text is set below for reused cells too,
        // which would otherwise show their previous district.
        cell->textLabel()->setFont(MapStyle::placeName().font);
    }
    cell->textLabel()->setText(addressArr_[indexPath.row]);
    return cell;
}

double RadarAddressTable::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

void RadarAddressTable::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // An index outside the list is ignored, so the lookup below stays in range.
    if (indexPath.row < 0 || indexPath.row >= addressArr_.size())
        return;
    // The delegate is held weakly; if it is gone, the tap does nothing.
    if (const auto delegate = delegate_.lock())
        delegate->didRadarAddressTableSelected(addressArr_[indexPath.row]);
}
