#pragma once

#include "kit/ui/Image.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace kit {
class ImageView;
class View;
}  // namespace kit

// One photo of the photo browser: where its full picture comes from, the picture once it is
// loaded, and the image view the browser opened it from (the source view), whose picture the
// browser borrows while the photo is on screen.
class PBPhoto {
public:
    PBPhoto() = default;
    // A photo of `url` whose source view (`source`, or a new view outside any tree) starts loading
    // the address over `placeholder`. The photo takes the picture at once only when the loader
    // has it at hand; otherwise its page loads it when shown, so that no page keeps the
    // placeholder for the picture.
    static std::shared_ptr<PBPhoto> loading(const QUrl& url, const kit::Image& placeholder,
                                            kit::ImageView* source = nullptr);
    ~PBPhoto();
    PBPhoto(const PBPhoto&) = delete;
    PBPhoto& operator=(const PBPhoto&) = delete;

    QUrl url() const { return url_; }
    void setUrl(const QUrl& url) { url_ = url; }
    // Shown at once, without loading, when set; the browser sets it when a load finishes.
    kit::Image image() const { return image_; }
    void setImage(const kit::Image& image) { image_ = image; }
    // The source view's picture when the source view was set.
    kit::Image placeholder() const { return placeholder_; }
    void setPlaceholder(const kit::Image& placeholder) { placeholder_ = placeholder; }
    // A snapshot of the source view, taken only when the source view clips its content.
    kit::Image capture() const { return capture_; }
    void setCapture(const kit::Image& capture) { capture_ = capture; }
    // True only for the photo the browser opens at, until it has been laid out once.
    bool firstShow() const { return firstShow_; }
    void setFirstShow(bool firstShow) { firstShow_ = firstShow; }
    // The picture was saved to the photo album.
    bool save() const { return save_; }
    void setSave(bool save) { save_ = save; }
    qint32 index() const { return index_; }
    void setIndex(qint32 index) { index_ = index; }

    kit::ImageView* srcImageView() const { return srcImageView_; }
    // Also takes the view's picture as the placeholder and, for a view that clips, a snapshot.
    // A view in a tree belongs to its screen; a view outside any tree (the browser makes such
    // views for photo groups) is kept by the photo from then on.
    void setSrcImageView(kit::ImageView* view);

    // An opaque picture of the view's bounds at the screen's scale.
    static kit::Image capture(kit::View* view);

private:
    void releaseOwnedSource();

    QUrl url_;
    kit::Image image_;
    kit::Image placeholder_;
    kit::Image capture_;
    bool firstShow_ = false;
    bool save_ = false;
    qint32 index_ = 0;
    QPointer<kit::ImageView> srcImageView_;
    bool ownsSource_ = false;
};
