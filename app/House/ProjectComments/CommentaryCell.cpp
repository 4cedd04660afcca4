/*
 * Turns one comment's dictionary into the texts and picture of a row. loadFromNib creates the cell
 * and has buildCommentaryCell fill the outlets; loadDatas then writes to them, using
 * pictureAddress for the picture and, on the comments screen, shortTime for the time. Set
 * fatherVCType before loadDatas, which reads it once and is not rerun by a later change.
 */
#include "House/ProjectComments/CommentaryCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

const QString CommentaryCell::kReuseIdentifier = QStringLiteral("commentaryCellIdentifier");
const QString CommentaryCell::kHeadPlaceholder = QStringLiteral("my_head_img");
const QString CommentaryCell::kGuestName = QStringLiteral("Quvan游客");

CommentaryCell* CommentaryCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new CommentaryCell(reuseIdentifier);
    buildCommentaryCell(cell);
    return cell;
}

CommentaryCell::CommentaryCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

// Joins with exactly one slash when each side has at most one at the joint: "root/" with "/a.jpg"
// and "root" with "a.jpg" both give "root/a.jpg".
QString CommentaryCell::pictureAddress(const QString& path)
{
    QString root = ApiServerRoot();
    if (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

// Works on a copy, so a text that can't be parsed comes back untouched. "2015-06-12T02:31:45.123"
// becomes "2015-06-12 02:31:45" before parsing, while "2015-06-12" is under 19 characters and is
// returned without a parse.
QString CommentaryCell::shortTime(const QString& text)
{
    QString full = text;
    full.replace(QLatin1Char('T'), QLatin1Char(' '));
    full = full.left(kFullTimeLength);
    // Server times are the device's local time.
    const auto date = full.size() < kFullTimeLength ? std::nullopt : QuvanExtention::dateFromeString(full);
    return date ? QuvanExtention::minuteDescription(*date) : text;
}

void CommentaryCell::loadDatas(const kit::Value& data)
{
    // Anything but a dictionary is read as an empty one, so the lookups below need no check of
    // their own.
    const kit::Value comment = data.isDictionary() ? data : kit::Value::dictionary();

    if (headimg) {
        const QString path = CellText::changeString(comment["headimg"]);
        const kit::Image placeholder = kit::Image::named(kHeadPlaceholder);
        // An empty path also cancels the download a reused row may still have under way.
        kit::setImageWithURL(headimg, path.isEmpty() ? QUrl() : QUrl(pictureAddress(path)), placeholder);
    }
    if (username) {
        // An empty name gets the guest name, so a reused row can't keep the previous commenter's.
        const QString name = CellText::changeString(comment["username"]);
        username->setText(name.isEmpty() ? kGuestName : name);
    }
    if (content)
        content->setText(kit::stringWithFormat(QStringLiteral("%@"), {comment["content"]}));
    if (publishtime) {
        const QString time = kit::stringWithFormat(QStringLiteral("%@"), {comment["publishtime"]});
        publishtime->setText(fatherVCType_ == 1 ? shortTime(time) : time);
    }
}
