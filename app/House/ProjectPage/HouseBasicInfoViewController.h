#pragma once

#include "House/ProjectPage/HouseBasicInfoViewControllerModel.h"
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
    static constexpr int kRows = HouseBasicInfoViewControllerModel::kRows;
    // The row captions and the reply keys they show.
    static const QStringList& captions() { return HouseBasicInfoViewControllerModel::captions(); }
    static const QStringList& keys() { return HouseBasicInfoViewControllerModel::keys(); }

    HouseBasicInfoViewController();

    void setHid(const QString& value) { model_.setHid(value); }
    QString hid() const { return model_.hid(); }
    void setHtype(int value) { model_.setHtype(value); }
    int htype() const { return model_.htype(); }
    void setTitle1(const QString& value) { model_.setTitle1(value); }
    QString title1() const { return model_.title1(); }

    void loadView() override;
    void viewDidLoad() override;
    void getGetHouseBasicInfo(bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const QStringList& datas() const { return model_.values(); }
    const HouseBasicInfoViewControllerModel& model() const { return model_; }
    QPointer<kit::TableView> mainTable;

private:
    HouseBasicInfoViewControllerModel model_;
};

// The layout "HouseBasicInfoViewController": the table under the bar, and a row's caption, value,
// licence picture and closing line (a reused row loses what it showed before).
void buildHouseBasicInfoViewController(HouseBasicInfoViewController* controller);
void fillHouseBasicInfoRow(kit::TableViewCell* cell, const HouseBasicInfoViewControllerModel& model, int row);
