#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// What a sent hunt report shows inside its message: a title row and the report's picture (both
// open the report), then "最适合您的楼盘推荐" and a RecomHouseCell for each recommended project.
class HundReportSendView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstProjectRow = 3;

    explicit HundReportSendView(const QRectF& frame);

    void setFindHouseCollection(const kit::Value& projects);
    void setModel(const kit::Value& message);
    const kit::Value& model() const { return model_; }
    // The height for `count` projects: 98 each and 220 for the rows above them, 190 without any.
    static double heightForRecommendNum(int count);
    QSizeF sizeThatFits(const QSizeF& size) const override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    QPointer<kit::TableView> myTableView;

private:
    int projectCount() const;

    kit::Value findHouseCollection_ = kit::Value::array();
    kit::Value model_;
};
