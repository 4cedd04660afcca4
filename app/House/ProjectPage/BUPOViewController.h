#pragma once

#include "House/ProjectPage/BUPOViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

// Held for the album's opener; the album tells it nothing.
class BUPOViewControllerDelegate {
public:
    virtual ~BUPOViewControllerDelegate() = default;
};

// A project's photo album by picture type: a bar of type buttons over a paged strip of the chosen
// type's pictures with a page counter. Pictures come from the picture file cache when they are
// there (and are saved into it after a download); on a mobile network with pictures only on
// Wi-Fi, only placeholders show.
class BUPOViewController : public kit::ViewController, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstPictureTag = 900;
    static constexpr double kTypeButtonWidth = 60;
    static constexpr double kTypeButtonStep = 65;
    static constexpr double kTypeBarHeight = 40;

    BUPOViewController();

    // The groups {tname, imgurl: [picture paths]}.
    void setPhotosArr(const kit::Value& value) { model_.setPhotosArr(value); }
    kit::Value photosArr() const { return model_.photosArr(); }
    void setCurrentTypeIndex(unsigned value) { model_.setCurrentTypeIndex(value); }
    unsigned currentTypeIndex() const { return model_.currentTypeIndex(); }
    void setDelegate(const std::shared_ptr<BUPOViewControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<BUPOViewControllerDelegate> delegate() const { return delegate_; }

    void loadView() override;
    void viewDidLoad() override;

    void createTypeBtns();
    void createPhotosImage();
    void typebtn(kit::Button* sender);
    void backBtnAction(kit::Button* sender);

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    const std::vector<QPointer<kit::Button>>& typeBtns() const { return typeButtons; }
    // The picture views of the shown group, in order.
    std::vector<kit::View*> pictureViews() const;
    // A picture's address: the server root followed by the path as it is.
    static QString pictureAddress(const QString& path) { return BUPOViewControllerModel::pictureAddress(path); }
    const BUPOViewControllerModel& model() const { return model_; }

    QPointer<kit::ScrollView> scrollImages;
    QPointer<kit::Label> currentNumLab;
    QPointer<kit::ScrollView> scrollBtns;
    QPointer<kit::Button> backButton;

    // Outlets of the layout: the type buttons, in the groups' order.
    std::vector<QPointer<kit::Button>> typeButtons;

private:
    BUPOViewControllerModel model_;
    std::shared_ptr<BUPOViewControllerDelegate> delegate_;
};

// The layout "BUPOViewController": the back button, the bar of type buttons, the paged strip of
// pictures and the counter; then the type buttons for the model's groups, and the shown group's
// pictures (cached when pictures load on this network, placeholders when they do not).
void buildBUPOViewController(BUPOViewController* controller);
void buildBUPOTypeButtons(BUPOViewController* controller, const BUPOViewControllerModel& model);
void buildBUPOPictures(BUPOViewController* controller, const BUPOViewControllerModel& model);
