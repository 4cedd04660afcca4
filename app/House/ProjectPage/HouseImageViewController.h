#pragma once

#include "House/ProjectPage/HouseImageViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <vector>

// Pictures full screen, one page each, with a page counter; a pinch stretches the picture, a tap
// anywhere closes the pager.
class HouseImageViewController : public kit::ViewController, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kPictureHeight = 250;
    static constexpr int kFirstPageTag = 700;

    HouseImageViewController();

    // Picture paths on the server, in page order.
    void setImageUrls(const QStringList& value) { model_.setImageUrls(value); }
    QStringList imageUrls() const { return model_.imageUrls(); }
    void setSelectedIndex(int value) { model_.setSelectedIndex(value); }
    int selectedIndex() const { return model_.selectedIndex(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void tap();
    void back(kit::Button* sender);
    void pinch(kit::PinchGestureRecognizer& recognizer);

    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // The inner view of page i, which a pinch stretches, and its vertical scale.
    kit::View* zoomView(int index) const;
    double verticalScale(int index) const { return model_.verticalScale(index); }
    double lastScale() const { return model_.lastScale(); }
    const HouseImageViewControllerModel& model() const { return model_; }

    // Outlets of the layout.
    QPointer<kit::ScrollView> imageScrollView;
    QPointer<kit::Label> picNumLabel;
    std::vector<QPointer<kit::View>> zoomViews;

private:
    void showCounter(int page);

    HouseImageViewControllerModel model_;
    bool closing_ = false;
};

// The layout "HouseImageViewController": the black pager over the whole screen; then one page per
// picture (its inner view is what a pinch stretches) and the counter; and a page's views
// stretched along their height by `scale`.
void buildHouseImageViewController(HouseImageViewController* controller);
void buildHouseImagePages(HouseImageViewController* controller, const HouseImageViewControllerModel& model);
void stretchHouseImagePage(kit::View* inner, double scale);
