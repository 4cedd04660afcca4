/*
 * Supplies the column lists of the filter panel: districts, streets, price bands and feature tags.
 * FilterColumnTable is data source and delegate of its own table and puts the "不限" row ahead of
 * the entries, while the subclasses supply the entries and decide what a tap reports. Table rows
 * are therefore one higher than entry indexes throughout. A chosen row travels from the table
 * through rowChosen to the weakly held panel as text.
 */
#include "House/QVPickerColumnTables.h"

#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/ui/Label.h"

FilterColumnTable::FilterColumnTable(const QString& reuseIdentifier, const QFont& font)
    : reuseIdentifier_(reuseIdentifier), font_(font)
{
}

kit::TableView* FilterColumnTable::tableView()
{
    // The cast holds because loadView installs a kit::TableView. An override must call the base
    // loadView before it uses tableView(), as the two below do.
    return static_cast<kit::TableView*>(view());
}

void FilterColumnTable::loadView()
{
    auto* table = new kit::TableView(QRectF(0, 0, 320, kRowHeight), kit::TableView::Style::Plain);
    table->bounces = false;
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setRowHeight(kRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    setView(table);
}

QString FilterColumnTable::titleForRow(int row) const
{
    // Row 0 has no entry behind it, and row 3 shows entry 2.
    return row == 0 ? kAnyText : entryTitle(row - 1);
}

int FilterColumnTable::numberOfRowsInSection(kit::TableView&, int)
{
    // Even with no entries the list has one row, "不限".
    return entryCount() + 1;
}

kit::TableViewCell* FilterColumnTable::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Recycled cells come back with the look and text of an earlier row. What depends on the row
    // is therefore set below on each pass, and styleNewCell, which runs once per cell, must not
    // depend on the row.
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(reuseIdentifier_);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, reuseIdentifier_);
        cell->setBackgroundColor(AppStyle::Colour::white);
        styleNewCell(cell);
    }
    cell->textLabel()->setFont(font_);
    cell->textLabel()->setTextColor(AppStyle::Colour::listText);
    cell->textLabel()->setText(titleForRow(indexPath.row));
    return cell;
}

double FilterColumnTable::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

void FilterColumnTable::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    rowChosen(indexPath.row);
}

// Districts.

DistrictsTable::DistrictsTable() : FilterColumnTable(QStringLiteral("districtCellIdentifier"), AppStyle::Font::body())
{
}

void DistrictsTable::loadView()
{
    FilterColumnTable::loadView();
    // No separators under the last row.
    tableView()->setTableFooterView(new kit::View(QRectF(0, 0, 320, 0)));
}

void DistrictsTable::setUpDistrictsArr(const kit::Value& districts)
{
    // Anything but an array becomes an empty one, so a failed or missing answer leaves "不限" alone
    // in the list.
    districtsArr_ = districts.isArray() ? districts : kit::Value::array();
    tableView()->reloadData();
}

int DistrictsTable::entryCount() const
{
    return static_cast<int>(districtsArr_.count());
}

QString DistrictsTable::entryTitle(int index) const
{
    return districtsArr_.at(index)["district_name"].toString();
}

void DistrictsTable::styleNewCell(kit::TableViewCell* cell)
{
    auto* background = new kit::View(QRectF(0, 0, 120, kRowHeight));
    background->setBackgroundColor(AppStyle::Colour::white);
    cell->setBackgroundView(background);
    auto* selected = new kit::View(QRectF(0, 0, 120, kRowHeight));
    selected->setBackgroundColor(AppStyle::Colour::selectedRow);
    cell->setSelectedBackgroundView(selected);
}

void DistrictsTable::rowChosen(int row)
{
    // The stored region is updated before the delegate is told, so a delegate that reads it finds
    // the new choice. Row 3 stores the region of entry 2 and reports "2"; row 0 clears the stored
    // region and reports "不限".
    QString text;
    if (row == 0) {
        UserDefaults::clearUserDefaultWithKey(UserDefaultKey::region_pid);
        text = kAnyText;
    } else {
        UserDefaults::writeUserDefaultObjectValue(QVPickerViewControllerModel::regionPid(districtsArr_.at(row - 1)),
                                                  UserDefaultKey::region_pid);
        text = QString::number(row - 1);
    }
    if (auto held = delegate.lock())
        held->didDistrictsTableSelected(text);
}

// Business circles.

StreetsTable::StreetsTable() : FilterColumnTable(QStringLiteral("streetCellIdentifier"), HouseStyle::streetRow().font)
{
}

void StreetsTable::loadView()
{
    FilterColumnTable::loadView();
    // Replaces the clear ground set by the base. The panel lays this list over the districts,
    // which would otherwise show through below a short list.
    tableView()->setBackgroundColor(AppStyle::Colour::page);
    tableView()->setSectionFooterHeight(1);
}

void StreetsTable::setUpStreetsArr(const kit::Value& streets)
{
    streetsArr_ = streets.isArray() ? streets : kit::Value::array();
    tableView()->reloadData();
}

int StreetsTable::entryCount() const
{
    return static_cast<int>(streetsArr_.count());
}

QString StreetsTable::entryTitle(int index) const
{
    return streetsArr_.at(index)["name"].toString();
}

void StreetsTable::rowChosen(int row)
{
    // Row 0 is answered first, since it would ask for entry -1.
    const QString text = row > 0 ? QVPickerViewControllerModel::streetChoiceText(streetsArr_.at(row - 1)) : kAnyText;
    if (auto held = delegate.lock())
        held->didStreetsTableSelected(text);
}

// Price bands and feature tags.

PriceTable::PriceTable() : FilterColumnTable(QStringLiteral("streetCellIdentifier"), AppStyle::Font::body()) {}

void PriceTable::setPricesArr(const QStringList& prices)
{
    pricesArr_ = prices;
    // Before the view is loaded there is nothing to refresh; asking for the table here would load
    // it early.
    if (isViewLoaded())
        tableView()->reloadData();
}

void PriceTable::rowChosen(int row)
{
    // Reports the label as shown and not an index, so the wording of a band is part of what the
    // receiver matches on.
    if (auto held = delegate.lock())
        held->didPriceTableSelected(titleForRow(row));
}

FeatureTable::FeatureTable() : FilterColumnTable(QStringLiteral("streetCellIdentifier"), AppStyle::Font::body()) {}

void FeatureTable::setFeaturesArr(const QStringList& features)
{
    featuresArr_ = features;
    if (isViewLoaded())
        tableView()->reloadData();
}

void FeatureTable::rowChosen(int row)
{
    // Like the price bands, a tag is reported by its visible text, with "不限" for row 0.
    if (auto held = delegate.lock())
        held->didFeatureTableSelected(titleForRow(row));
}
