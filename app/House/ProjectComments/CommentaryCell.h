#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// One comment of a project: the commenter's picture, name, text and time. The comments screen,
// the project page's latest comments and the user's own comments show it. Each loadDatas sets
// everything anew, so a row reused for another comment keeps nothing of the one before.
class CommentaryCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "commentaryCellIdentifier"
    static const QString kHeadPlaceholder;  // "my_head_img"
    static const QString kGuestName;  // "Quvan游客"
    static constexpr double kRowHeight = 80;
    static constexpr double kHeadSize = 40;
    // The length of a full "yyyy-MM-dd HH:mm:ss" time.
    static constexpr int kFullTimeLength = 19;

    // A cell from the layout "CommentaryCell" under `reuseIdentifier`.
    static CommentaryCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit CommentaryCell(const QString& reuseIdentifier);

    // Shows one comment {headimg, username, content, publishtime}.
    void loadDatas(const kit::Value& data);

    // 1: the row is on the comments screen and shows its time in short form; any other value
    // shows the server's time text as it came.
    qint64 fatherVCType() const { return fatherVCType_; }
    void setFatherVCType(qint64 value) { fatherVCType_ = value; }

    // The time as the comments screen shows it: the short form of a full date and time (with a
    // blank or a "T" between them), or the text unchanged when it is not one.
    static QString shortTime(const QString& text);
    // The address of a head picture path: the server root, then the path with one slash.
    static QString pictureAddress(const QString& path);

    // Outlets of the layout.
    QPointer<kit::ImageView> headimg;
    QPointer<kit::Label> username;
    QPointer<kit::Label> content;
    QPointer<kit::Label> publishtime;

private:
    qint64 fatherVCType_ = 0;
};

// The layout "CommentaryCell": a row 80 points high with the outlets in place.
void buildCommentaryCell(CommentaryCell* cell);
