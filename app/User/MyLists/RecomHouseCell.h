#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A followed (or recommended) project: picture, name, district and price, and a button that
// follows or unfollows it. Shown from the followed-projects list (`setIsFromFavorList`), the
// unfollow ends the project favourite and the row leaves that list.
class RecomHouseCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "RecomHouseCell"
    static const QString kFollowTitle;  // "立即关注"
    static const QString kUnfollowTitle;  // "取消关注"
    static constexpr double kRowHeight = 98;

    static RecomHouseCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit RecomHouseCell(const QString& reuseIdentifier);

    // The item: `hid`, `htype`, `housename`, `area`, `price`, `pic`, `isattention`.
    void setModel(const kit::Value& model);
    const kit::Value& model() const { return model_; }
    void setIsFromFavorList(bool value) { isFromFavorList_ = value; }
    bool isFromFavorList() const { return isFromFavorList_; }

    void attentionAction(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::ImageView> picImage;
    QPointer<kit::Label> nameLab;
    QPointer<kit::Label> areaLab;
    QPointer<kit::Label> priceLab;
    QPointer<kit::Button> attentionBtn;

private:
    void follow(const kit::Value& item);
    void unfollow(const kit::Value& item);
    void followed(const QString& hid, bool following, bool status, const kit::Value& result);

    kit::Value model_ = kit::Value::dictionary();
    bool isFromFavorList_ = false;
    bool waiting_ = false;
};

// The layout "RecomHouseCell".
void buildRecomHouseCell(RecomHouseCell* cell);
