#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the article page loads, what a picture link in it opens and what a share sends, apart
// from the widgets. The opener's row gives the page: with tag 11 its `url`, with 10 the article
// `nid`, otherwise the article `id`, on the server `root` (without its final "/").
class HouseNewsDetailsVCModel {
public:
    // A picture link of the article ("...iosapp...#a|b|c#b"): the pictures' addresses (their
    // larger size) and the one tapped; a tapped picture not among them is the first.
    struct Pictures {
        QStringList addresses;
        int index = 0;
    };

    void setRow(const kit::Value& row, int fromTag, const QString& root);

    QString sid() const { return sid_; }
    QString pageUrl() const { return pageUrl_; }

    // The pictures a link the page is about to follow opens, or nothing for any other link
    // (which the page follows).
    static std::optional<Pictures> picturesOf(const QString& url);
    // The pictures of a picture link's parts split at "#" (fewer than two parts: nothing).
    static std::optional<Pictures> picturesFrom(const QStringList& parts);

    // A share: the row's `content` cut to 235 characters, a space and the page's address; the
    // row's picture on the server and its title.
    QString shareText() const;
    QString sharePicture() const;
    QString shareTitle() const;

    // A value of the row as text: text as it is, a number written out, anything else empty.
    static QString plain(const kit::Value& value);

private:
    kit::Value row_ = kit::Value::dictionary();
    QString root_;
    QString sid_;
    QString pageUrl_;
};
