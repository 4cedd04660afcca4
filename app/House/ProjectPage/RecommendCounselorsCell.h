#pragma once

#include "AppShell/Widgets/TileStrip.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// What the consultants strip tells the page it sits on: the user name of the consultant tapped.
class RecommendCounselorsCellDelegate {
public:
    virtual ~RecommendCounselorsCellDelegate() = default;
    virtual void counselorsSelectPersonUsername(const QString& username) = 0;
};

// A horizontal strip of sales consultants, each a portrait and a nickname; a tap reports the
// consultant's user name to the delegate.
class RecommendCounselorsCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "RecommendCounselorsCell"
    static constexpr double kRowHeight = 170;
    static constexpr double kItemWidth = 100;
    static constexpr double kItemHeight = 150;
    static constexpr double kItemGap = 20;
    static constexpr int kFirstItemTag = 100;

    static RecommendCounselorsCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit RecommendCounselorsCell(const QString& reuseIdentifier);

    // The consultants {username, nickname, headimg, tel}, in display order.
    void setDatas(const kit::Value& value) { datas_ = value; }
    kit::Value datas() const { return datas_; }
    // Not retained.
    void setDelegate(const std::weak_ptr<RecommendCounselorsCellDelegate>& delegate) { delegate_ = delegate; }

    // Builds the strip from datas, in place of the one before.
    void counselorsCellSetPhotos();
    // Fills the strip with the consultants and returns their view.
    kit::View* createContentView();
    // A consultant's tap: reports the user name of `row`.
    void selectHouse(const kit::Value& row);

    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    QPointer<TileStrip> mScroll;
    kit::View* strip() const { return mScroll ? mScroll->tiles() : nullptr; }

private:
    kit::Value datas_;
    std::weak_ptr<RecommendCounselorsCellDelegate> delegate_;
};
