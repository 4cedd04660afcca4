/*
 * Runs the browser's bottom bar: a position text, a save button and a strip of group buttons.
 * setPhotos() comes first, since it builds the strip that setPhotoTypes() fills;
 * setCurrentPhotoIndex() then brings text, save button and lit group in line with the page on
 * screen. A tap on a group goes out through the weakly held delegate, while a tap on save goes to
 * the photo album and comes back in finishSave().
 */
#include "PBPhotoToolbar.h"

#include "AppShell/Widgets/Add.h"
#include "AppShell/Style/AppStyle.h"
#include "PBPhoto.h"
#include "PBPhotoBrowserModel.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/services/PhotoAlbum.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Window.h"
#include "AppShell/PhotoBrowser/PhotoBrowserStyle.h"

#include <climits>

const QColor PBPhotoToolbar::kHighlightColor = AppStyle::Colour::price;
const QString PBPhotoToolbar::kSavedText = QStringLiteral("成功保存到相册");
const QString PBPhotoToolbar::kSaveFailedText = QStringLiteral("保存失败");

PBPhotoToolbar::PBPhotoToolbar(const QRectF& frame) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
}

QString PBPhotoToolbar::photoAlbumFolder()
{
    return kit::PhotoAlbum::folder();
}

void PBPhotoToolbar::setPhotos(const std::vector<std::shared_ptr<PBPhoto>>& photos)
{
    photos_ = photos;
    const double screenWidth = kit::Window::screenSize().width();
    // The controls are built once and survive later calls. The label waits until there is more
    // than one photo to count.
    if (photos_.size() > 1 && !indexLabel_) {
        indexLabel_ = new kit::Label(QRectF(0, 10, screenWidth - 10, 20));
        indexLabel_->setFont(PhotoBrowserStyle::pictureIndex().font);
        indexLabel_->setBackgroundColor(AppStyle::Colour::clear);
        indexLabel_->setTextColor(PhotoBrowserStyle::pictureIndex().colour);
        indexLabel_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        indexLabel_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        addSubview(indexLabel_);
    }
    // Hidden rather than removed, so moving from a group of one photo to a larger one brings the
    // same label back.
    if (indexLabel_)
        indexLabel_->setHidden(photos_.size() <= 1);

    if (!saveImageBtn_) {
        saveImageBtn_ = new kit::Button(QRectF(20, 10, 20, 20));
        saveImageBtn_->setAutoresizingMask(FlexibleHeight);
        saveImageBtn_->setImage(kit::Image::named(QStringLiteral("PBPhotoBrowser.bundle/save_icon.png")));
        saveImageBtn_->setImage(kit::Image::named(QStringLiteral("PBPhotoBrowser.bundle/save_icon_highlighted.png")),
                                kit::Control::Highlighted);
        kit::onTap(saveImageBtn_, this, &PBPhotoToolbar::saveImage);
        saveImageBtn_->setHidden(true);
        addSubview(saveImageBtn_);
    }

    if (!typeScrollView_) {
        typeScrollView_ = new kit::ScrollView(QRectF(10, 30, screenWidth, 40));
        typeScrollView_->showsHorizontalScrollIndicator = false;
        typeScrollView_->showsVerticalScrollIndicator = false;
        addSubview(typeScrollView_);
    }
}

void PBPhotoToolbar::setPhotoTypes(const kit::Value& photoTypes)
{
    // Stored even when there is no strip yet, because setCurrentPhotoIndex() reads the group sizes
    // from it.
    photoTypes_ = photoTypes;
    if (!typeScrollView_)
        return;

    // Deleting the container takes the old buttons with it; left in place, they would carry the
    // same tags as the new ones and confuse groupButton(). On the first call the pointer is null
    // and nothing happens.
    delete typeContainer_;
    const double screenWidth = kit::Window::screenSize().width();
    typeContainer_ = new kit::View(QRectF(0, 0, screenWidth, 40));
    typeScrollView_->addSubview(typeContainer_);
    const qsizetype count = photoTypes_.isArray() ? photoTypes_.count() : 0;
    for (qsizetype i = 0; i < count; ++i) {
        const kit::Value name = photoTypes_.at(i)["tname"];
        auto* button = new kit::Button(QRectF(PBPhotoBrowserModel::kGroupButtonWidth * static_cast<double>(i), 0,
                                              PBPhotoBrowserModel::kGroupButtonWidth, 40));
        AppStyle::buttonTitle(button, PhotoBrowserStyle::groupButton().font,
                              i == 0 ? kHighlightColor : PhotoBrowserStyle::groupButton().colour);
        // A title may be text or a number; anything else leaves the button blank but still in its
        // place, so the indices keep matching.
        button->setTitle(name.isString() ? name.toString() : name.isNumber() ? name.description() : QString());
        // The tag carries the group's index: pictureClick() subtracts the base to get it back, and
        // groupButton() adds the base to find the button.
        button->setTag(PBPhotoBrowserModel::kGroupTagBase + static_cast<int>(i));
        kit::onTap(button, this, &PBPhotoToolbar::pictureClick);
        typeContainer_->addSubview(button);
    }
    // Height 0 leaves nothing to scroll vertically; the width is one button's width times the
    // number of groups.
    typeScrollView_->setContentSize(QSizeF(PBPhotoBrowserModel::kGroupButtonWidth * static_cast<double>(count), 0));
}

kit::Button* PBPhotoToolbar::groupButton(int index) const
{
    if (!typeScrollView_ || index < 0)
        return nullptr;
    // Gives null both when no view has the tag and when the view found is not a button.
    return dynamic_cast<kit::Button*>(typeScrollView_->viewWithTag(PBPhotoBrowserModel::kGroupTagBase + index));
}

void PBPhotoToolbar::setCurrentPhotoIndex(unsigned index)
{
    currentPhotoIndex_ = index;
    const int count = static_cast<int>(photos_.size());
    // Capped before the cast, so a huge unsigned index cannot turn into a negative position and
    // slip past the check against count below.
    const int position = static_cast<int>(std::min<unsigned>(index, static_cast<unsigned>(INT_MAX)));
    if (indexLabel_)
        indexLabel_->setText(PBPhotoBrowserModel::indexText(position, count));
    if (saveImageBtn_) {
        // Saving needs a photo at this position whose picture has arrived and which has not been
        // saved yet. The range check stands first because the other tests index the vector.
        const bool savable = position < count && photos_[static_cast<size_t>(position)] &&
            !photos_[static_cast<size_t>(position)]->image().isNull() &&
            !photos_[static_cast<size_t>(position)]->save();
        saveImageBtn_->setEnabled(savable);
    }
    std::vector<int> sizes;
    const qsizetype groups = photoTypes_.isArray() ? photoTypes_.count() : 0;
    for (qsizetype i = 0; i < groups; ++i) {
        const kit::Value list = photoTypes_.at(i)["imgurl"];
        // A group without a picture list counts as 0 instead of being skipped, so that sizes[i]
        // still belongs to button i: lists of 4, none and 6 pictures give 4, 0, 6.
        sizes.push_back(list.isArray() ? static_cast<int>(list.count()) : 0);
    }
    highlightGroup(PBPhotoBrowserModel::highlightedGroup(sizes, position, chosenPhotoType_));
}

void PBPhotoToolbar::highlightGroup(int group)
{
    const qsizetype groups = photoTypes_.isArray() ? photoTypes_.count() : 0;
    for (int i = 0; i < groups; ++i) {
        // A group that matches no button, such as -1, turns them all white.
        if (kit::Button* button = groupButton(i))
            button->setTitleColor(i == group ? kHighlightColor : AppStyle::Colour::white);
    }
}

void PBPhotoToolbar::pictureClick(kit::Button* button)
{
    if (!button)
        return;
    const int group = button->tag() - PBPhotoBrowserModel::kGroupTagBase;
    // Lit at once, without waiting for the delegate to change the pages; with no delegate left,
    // this is all that happens.
    highlightGroup(group);
    if (auto d = delegate_.lock())
        d->changePhotoType(group);
}

void PBPhotoToolbar::saveImage()
{
    // An index past the end gives a null photo, and with it a null picture for the album.
    const std::shared_ptr<PBPhoto> photo =
        currentPhotoIndex_ < photos_.size() ? photos_[currentPhotoIndex_] : std::shared_ptr<PBPhoto>();
    const QImage picture = photo ? photo->image().pixels() : QImage();
    // Only weak links cross to the worker, so nothing of the screen is ever let go there.
    const std::weak_ptr<PBPhoto> weakPhoto = photo;
    kit::PhotoAlbum::save(picture,
                          kit::guarded(this, [this, weakPhoto](bool saved) { finishSave(weakPhoto.lock(), saved); }));
}

void PBPhotoToolbar::finishSave(const std::shared_ptr<PBPhoto>& photo, bool success)
{
    // On failure the photo stays unmarked and the button is left as it was, so the user can try
    // again.
    if (!success) {
        kit::log(QStringLiteral("PBPhotoToolbar: the picture could not be written to ") + photoAlbumFolder());
        Add::showError(kSaveFailedText, nullptr);
        return;
    }
    // The photo may have been released while the file was being written; the notice is shown all
    // the same. The mark keeps the button disabled when the user comes back to this page.
    if (photo)
        photo->setSave(true);
    if (saveImageBtn_)
        saveImageBtn_->setEnabled(false);
    Add::showSuccess(kSavedText, nullptr);
}
