#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// A project's basic facts in 14 rows (opening, delivery, property type, ... the pre-sale
// licence's picture), loaded from the server.
class HouseBasicInfoViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kRows = 14;
    // The row captions and the reply keys they show.
    static const QStringList& captions();
    static const QStringList& keys();

    HouseBasicInfoViewController();

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setTitle1(const QString& value) { title1_ = value; }
    QString title1() const { return title1_; }

    void loadView() override;
    void viewDidLoad() override;
    void getGetHouseBasicInfo(bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const QStringList& datas() const { return datas_; }
    QPointer<kit::TableView> mainTable;

private:
    QString hid_;
    int htype_ = 0;
    QString title1_;
    QStringList datas_;
};
