#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The photo album apart from its widgets: its groups of pictures by type, the group shown, each
// picture's address and the page counter.
class BUPOViewControllerModel {
public:
    // The groups {tname, imgurl: [picture paths]}.
    void setPhotosArr(const kit::Value& value) { photosArr_ = value; }
    const kit::Value& photosArr() const { return photosArr_; }
    void setCurrentTypeIndex(unsigned value) { currentTypeIndex_ = value; }
    unsigned currentTypeIndex() const { return currentTypeIndex_; }

    int typeCount() const;
    QString typeTitle(int index) const;
    // The pictures of the shown group: none for an index past the groups or a group without a
    // list.
    kit::Value shownPictures() const;
    int pictureCount() const { return static_cast<int>(shownPictures().count()); }
    QString pictureAddressAt(int index) const;
    // A picture's address: the server root followed by the path as it is.
    static QString pictureAddress(const QString& path);
    // "page/pictures" of the shown group; the page of a strip `width` wide at `offset` is the one
    // at least half in view.
    QString counterText(int page) const;
    static int pageAt(double offset, double width);
    // Whether the type bar scrolls to its end to show the chosen type (the fourth and later).
    bool typeBarAtEnd() const { return currentTypeIndex_ >= 3; }

private:
    kit::Value photosArr_ = kit::Value::array();
    unsigned currentTypeIndex_ = 0;
};
