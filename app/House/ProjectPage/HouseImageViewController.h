#pragma once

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
    void setImageUrls(const QStringList& value) { imageUrls_ = value; }
    QStringList imageUrls() const { return imageUrls_; }
    void setSelectedIndex(int value) { selectedIndex_ = value; }
    int selectedIndex() const { return selectedIndex_; }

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
    double verticalScale(int index) const;
    double lastScale() const { return lastScale_; }

    QPointer<kit::ScrollView> imageScrollView;
    QPointer<kit::Label> picNumLabel;

private:
    void showCounter(int page);
    void applyScale(int index);

    QStringList imageUrls_;
    int selectedIndex_ = 0;
    double lastScale_ = 1;
    bool closing_ = false;
    std::vector<QPointer<kit::View>> zoomViews_;
    std::vector<double> scales_;
};
