#pragma once

#include "PBPhotoBrowserModel.h"
#include "PBPhotoToolbar.h"
#include "PBPhotoView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

class PBPhoto;

// The full-screen picture viewer: laid over the whole window, it pages sideways through its
// photos (one zoomable page each), loads their pictures with a progress ring, and shows the
// position in a bar at the bottom. Opened with photo groups it also shows a strip of group
// buttons; choosing one switches the pages to that group's photos. A single tap closes it.
//
// Callers set the photos (and groups) and the index, call show() or showWithToolBar() and may
// then let go of it: while it is shown the window's root screen keeps it as a child.
class PBPhotoBrowser : public kit::ViewController,
                       public kit::ScrollViewDelegate,
                       public PBPhotoViewDelegate,
                       public PBPhotoToolbarDlegate {
    Q_OBJECT

public:
    static const QString kNoPicturesText;
    static const QString kGroupPlaceholder;

    PBPhotoBrowser();
    ~PBPhotoBrowser() override;

    const std::vector<std::shared_ptr<PBPhoto>>& photos() const { return photos_; }
    // At least one photo. Numbers the photos and marks the one at the current index as shown first.
    void setPhotos(const std::vector<std::shared_ptr<PBPhoto>>& photos);
    kit::Value photosTypes() const { return photosTypes_; }
    // Before showing: the groups the tool bar's strip offers.
    void setPhotosTypes(const kit::Value& photosTypes);
    unsigned currentPhotoIndex() const { return currentPhotoIndex_; }
    // An index below the photo count. Once the view exists, also scrolls to that page.
    void setCurrentPhotoIndex(unsigned index);

    // Shows the browser with the group strip.
    void showWithToolBar();
    // Shows the browser without groups: no strip, the position text centred.
    void show();
    // Switches the pages to one group's photos (from the tool bar).
    void changePhotoType(int index) override;
    // The group whose photos the pages show, or -1 while they show them all.
    int chosenPhotoType() const { return chosenPhotoType_; }

    // The scheme, host and port of the API server, without a trailing "/": group entries are
    // addresses relative to it.
    static QString pictureBaseAddress();

    void loadView() override;

    kit::ScrollView* photoScrollView() const { return photoScrollView_; }
    PBPhotoToolbar* toolbar() const { return toolbar_; }
    // The pages in the pager, in no particular order.
    std::vector<PBPhotoView*> visiblePhotoViews() const;
    std::size_t reusablePhotoViewCount() const { return reusable_.size(); }
    PBPhotoView* photoViewAtIndex(int index) const;

    // The pager.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // The pages.
    void photoViewImageFinishLoad(PBPhotoView* photoView) override;
    void photoViewSingleTap(PBPhotoView* photoView) override;
    void photoViewDidEndZoom(PBPhotoView* photoView) override;

private:
    void present(bool withGroups);
    void showPhotos();
    void showPhotoViewAtIndex(int index);
    void updateTollbarState();
    void releasePage(PBPhotoView* page);
    void disposePage(PBPhotoView* page);
    void removeAllPages();
    void layoutPager();

    std::vector<std::shared_ptr<PBPhoto>> photos_;
    kit::Value photosTypes_;
    unsigned currentPhotoIndex_ = 0;
    int chosenPhotoType_ = -1;
    QPointer<kit::ScrollView> photoScrollView_;
    QPointer<PBPhotoToolbar> toolbar_;
    std::vector<QPointer<PBPhotoView>> visible_;
    PBReusePool<QPointer<PBPhotoView>> reusable_;
    bool statusBarHiddenAtOpening_ = false;
    bool closing_ = false;
    // Kept while shown when there is no root screen to keep the browser.
    std::shared_ptr<kit::ViewController> self_;
};
