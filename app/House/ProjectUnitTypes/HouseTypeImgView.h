#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

class HouseTypeImgView;

// Told which concrete unit type the user picked in the pager.
class houseTypeDelegate {
public:
    virtual ~houseTypeDelegate() = default;
    // `current` is the picked element of the entry's `data`, `getDic` the entry the pager shows and
    // `flag` its side (1 left, 2 right).
    virtual void houseTypeImgAcitonWithCurrentDic(const kit::Value& current, const kit::Value& getDic, qint64 flag) = 0;
};

// The full-screen pager of one unit-type name's pictures: one page per concrete unit type, the
// visible one named above the strip. A tap on a picture picks that unit type and closes; a tap
// outside the strip closes without a pick.
class HouseTypeImgView : public kit::View, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kStripHeight = 300;
    static constexpr double kTitleHeight = 40;
    static constexpr double kCloseDuration = 0.2;

    // The overlay from the layout "HouseTypeImgView", as large as the screen.
    static HouseTypeImgView* loadFromNib();
    explicit HouseTypeImgView(const QRectF& frame);

    // Held weakly: a page that has gone hears nothing.
    kit::WeakDelegate<houseTypeDelegate> delegate;
    kit::Value getDic;
    qint64 flag = 0;

    // Builds the strip from the entry's `data`: a page per element, the first one named.
    void initHouseTypeView(const kit::Value& entry);
    // The element covering the middle of the strip, kept within the elements (the strip pulled
    // past either end still names the end picture).
    int visibleIndex() const;
    // Picks the element of the picture (its tag) and closes.
    void tapImg(int tag);
    // A tap on the overlay at `point` (overlay coordinates) closes it when outside the strip.
    void tapImgAction(const QPointF& point);
    void removeHouseTypeView();

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView_img;
    QPointer<kit::Label> label_title;
    QPointer<kit::View> view_img;

private:
    void fitPicture(kit::ImageView* view, const kit::Image& image, int index);
    void showName(int index);
    kit::Value elements_;
    bool closing_ = false;
};

// The layout "HouseTypeImgView": a dark veil over the screen, the name label and the paging strip
// across the middle.
void buildHouseTypeImgView(HouseTypeImgView* view);
