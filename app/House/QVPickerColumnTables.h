#pragma once

#include "House/QVPickerViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WeakDelegate.h"

#include <QFont>
#include <QStringList>

// What the column lists of the filter panel tell the panel: the chosen row's text. A list holds
// its delegate weakly.
class DistrictsTableDelegate {
public:
    virtual ~DistrictsTableDelegate() = default;
    // "不限", or the district's zero-based index as decimal text.
    virtual void didDistrictsTableSelected(const QString& text) = 0;
};
class StreetsTableDelegate {
public:
    virtual ~StreetsTableDelegate() = default;
    // "不限", or the business circle's area id, "-" and its name.
    virtual void didStreetsTableSelected(const QString& text) = 0;
};
class PriceTableDelegate {
public:
    virtual ~PriceTableDelegate() = default;
    virtual void didPriceTableSelected(const QString& text) = 0;
};
class FeatureTableDelegate {
public:
    virtual ~FeatureTableDelegate() = default;
    virtual void didFeatureTableSelected(const QString& text) = 0;
};

// One column of the filter panel: a plain table that does not bounce, rows 44 points high, the
// row "不限" first and then one row per entry, in the column's font.
class FilterColumnTable : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = QVPickerViewControllerModel::kRowHeight;
    static inline const QString& kAnyText = QVPickerViewControllerModel::kAnyText;  // "不限"

    FilterColumnTable(const QString& reuseIdentifier, const QFont& font);

    kit::TableView* tableView();
    void loadView() override;

    virtual int entryCount() const = 0;
    // The text of row `row` (0 is "不限").
    QString titleForRow(int row) const;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

protected:
    virtual QString entryTitle(int index) const = 0;
    virtual void rowChosen(int row) = 0;
    virtual void styleNewCell(kit::TableViewCell*) {}

private:
    QString reuseIdentifier_;
    QFont font_;
};

// The districts of the city: entries {areaid, district_name, street_dict}.
class DistrictsTable : public FilterColumnTable {
    Q_OBJECT

public:
    DistrictsTable();
    void loadView() override;
    kit::Value districtsArr() const { return districtsArr_; }
    void setUpDistrictsArr(const kit::Value& districts);
    int entryCount() const override;
    kit::WeakDelegate<DistrictsTableDelegate> delegate;

protected:
    QString entryTitle(int index) const override;
    void rowChosen(int row) override;
    void styleNewCell(kit::TableViewCell* cell) override;

private:
    kit::Value districtsArr_ = kit::Value::array();
};

// The business circles of one district: entries {name, areaid}.
class StreetsTable : public FilterColumnTable {
    Q_OBJECT

public:
    StreetsTable();
    void loadView() override;
    kit::Value streetsArr() const { return streetsArr_; }
    void setUpStreetsArr(const kit::Value& streets);
    int entryCount() const override;
    kit::WeakDelegate<StreetsTableDelegate> delegate;

protected:
    QString entryTitle(int index) const override;
    void rowChosen(int row) override;

private:
    kit::Value streetsArr_ = kit::Value::array();
};

class PriceTable : public FilterColumnTable {
    Q_OBJECT

public:
    PriceTable();
    QStringList pricesArr() const { return pricesArr_; }
    void setPricesArr(const QStringList& prices);
    int entryCount() const override { return static_cast<int>(pricesArr_.size()); }
    kit::WeakDelegate<PriceTableDelegate> delegate;

protected:
    QString entryTitle(int index) const override { return pricesArr_.value(index); }
    void rowChosen(int row) override;

private:
    QStringList pricesArr_;
};

class FeatureTable : public FilterColumnTable {
    Q_OBJECT

public:
    FeatureTable();
    QStringList featuresArr() const { return featuresArr_; }
    void setFeaturesArr(const QStringList& features);
    int entryCount() const override { return static_cast<int>(featuresArr_.size()); }
    kit::WeakDelegate<FeatureTableDelegate> delegate;

protected:
    QString entryTitle(int index) const override { return featuresArr_.value(index); }
    void rowChosen(int row) override;

private:
    QStringList featuresArr_;
};
