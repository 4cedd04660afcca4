#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A share reward, 113 points high: the activity's picture and title, the prize, how many
// forwards earned it and how often the share was viewed.
class MyShareCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 113;
    static const QString kPlaceholder;  // "default_img_220x180"

    static MyShareCell* loadFromNib(const QString& reuseIdentifier);
    explicit MyShareCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& item);

    // Outlets of the layout.
    QPointer<kit::Label> buildingName;
    QPointer<kit::Label> Prize;
    QPointer<kit::ImageView> buildingImage;
    QPointer<kit::Label> forwardingNumber;
    QPointer<kit::Label> viewedNumber;
};

// The layout "MyShareCell".
void buildMyShareCell(MyShareCell* cell);
