#pragma once

#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QStringList>

#include <memory>

class RadarAddressTableDelegate {
public:
    virtual ~RadarAddressTableDelegate() = default;
    virtual void didRadarAddressTableSelected(const QString& district) = 0;
};

// The screen "选择地区": a plain list of districts; a tap hands the district to the delegate
// and the list stays open (closing it is the delegate's business). Without a list of the
// caller's it shows a sample of seven districts.
class RadarAddressTable : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    RadarAddressTable();

    // Not retained.
    void setDelegate(const std::weak_ptr<RadarAddressTableDelegate>& delegate) { delegate_ = delegate; }
    void setAddressArr(const QStringList& names)
    {
        addressArr_ = names;
        addressSet_ = true;
    }
    const QStringList& addressArr() const { return addressArr_; }
    kit::TableView* tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    void initTestData();

    std::weak_ptr<RadarAddressTableDelegate> delegate_;
    QStringList addressArr_;
    bool addressSet_ = false;
    kit::TableView* tableView_ = nullptr;
};
