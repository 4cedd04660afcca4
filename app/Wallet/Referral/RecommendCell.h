#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// Told when a referral project's "推荐" button is pressed, with the row.
class RecommendCellDelegate {
public:
    virtual ~RecommendCellDelegate() = default;
    virtual void selectRow(int row) = 0;
};

// A project open to referral, 113 points high: its picture, name, price, district, the reward
// for a referral, and the "推荐" button (tagged with its row).
class RecommendCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 113;

    static RecommendCell* loadFromNib(const QString& reuseIdentifier);
    explicit RecommendCell(const QString& reuseIdentifier);

    void setDelegate(const std::weak_ptr<RecommendCellDelegate>& delegate) { delegate_ = delegate; }
    void loadDatas(const kit::Value& row, int index);
    void recommendBtnPressed(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::Label> buildingName;
    QPointer<kit::Label> priceLabel;
    QPointer<kit::Label> adressLabel;
    QPointer<kit::Label> rewardLabel;
    QPointer<kit::ImageView> buildingImage;
    QPointer<kit::Button> recommendBtn;

private:
    std::weak_ptr<RecommendCellDelegate> delegate_;
};

// The layout "RecommendCell".
void buildRecommendCell(RecommendCell* cell);
