#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

// One comment of a project: the commenter's picture, name, text and time.
class CommentaryCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "commentaryCellIdentifier"

    // A cell from the layout "CommentaryCell" under `reuseIdentifier`.
    static CommentaryCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit CommentaryCell(const QString& reuseIdentifier);

    // Shows one comment {headimg, username, content, publishtime}.
    void loadDatas(const kit::Value& data);
};
