#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <memory>
#include <vector>

class PBPhoto;

// What the tool bar tells the browser.
class PBPhotoToolbarDlegate {
public:
    virtual ~PBPhotoToolbarDlegate() = default;
    // The user chose the group with this index.
    virtual void changePhotoType(int index) = 0;
};

// The bar at the bottom of the photo browser: the position of the photo on screen ("3 / 10"),
// the save button and, with photo groups, a strip of group buttons with the current group's
// in red.
class PBPhotoToolbar : public kit::View {
    Q_OBJECT

public:
    static const QColor kHighlightColor;
    static const QString kSavedText;
    static const QString kSaveFailedText;

    explicit PBPhotoToolbar(const QRectF& frame = QRectF());

    const std::vector<std::shared_ptr<PBPhoto>>& photos() const { return photos_; }
    // Builds the index label (for more than one photo), the save button and the group strip.
    // Called again when the pages change to one group: the bar then counts that group's photos.
    void setPhotos(const std::vector<std::shared_ptr<PBPhoto>>& photos);
    // The groups: dictionaries with "tname" (the button's title) and "imgurl" (the group's
    // picture addresses).
    kit::Value photoTypes() const { return photoTypes_; }
    void setPhotoTypes(const kit::Value& photoTypes);
    unsigned currentPhotoIndex() const { return currentPhotoIndex_; }
    // Updates the position text, the save button and the lit group button.
    void setCurrentPhotoIndex(unsigned index);
    // The group whose photos alone the pages show, or -1 while they show every group's.
    int chosenPhotoType() const { return chosenPhotoType_; }
    void setChosenPhotoType(int index) { chosenPhotoType_ = index; }
    // Not retained.
    std::weak_ptr<PBPhotoToolbarDlegate> delegate() const { return delegate_; }
    void setDelegate(const std::weak_ptr<PBPhotoToolbarDlegate>& delegate) { delegate_ = delegate; }

    // A group button's action: lights it and asks for its group.
    void pictureClick(kit::Button* button);
    // The save button's action: writes the current photo's picture to the photo album off the
    // main thread and tells the outcome in a notice over the key window.
    void saveImage();

    // The folder the photo album keeps its pictures in (under the app's home, as on the phone).
    static QString photoAlbumFolder();

    kit::Label* indexLabel() const { return indexLabel_; }
    kit::Button* saveImageBtn() const { return saveImageBtn_; }
    kit::ScrollView* typeScrollView() const { return typeScrollView_; }
    kit::Button* groupButton(int index) const;

private:
    void highlightGroup(int group);
    void finishSave(const std::shared_ptr<PBPhoto>& photo, bool success);

    std::vector<std::shared_ptr<PBPhoto>> photos_;
    kit::Value photoTypes_;
    unsigned currentPhotoIndex_ = 0;
    int chosenPhotoType_ = -1;
    std::weak_ptr<PBPhotoToolbarDlegate> delegate_;
    QPointer<kit::Label> indexLabel_;
    QPointer<kit::Button> saveImageBtn_;
    QPointer<kit::ScrollView> typeScrollView_;
    QPointer<kit::View> typeContainer_;
};
