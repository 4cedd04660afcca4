#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A kept information row: a picture, a title and a line of content. It has no filling of its own
// and no list shows it yet.
class MarksInfomationCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MarksInfomationCell"

    static MarksInfomationCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit MarksInfomationCell(const QString& reuseIdentifier);

    // Outlets of the layout.
    QPointer<kit::Label> titleLab;
    QPointer<kit::Label> contentLab;
    QPointer<kit::ImageView> picImage;
};

// The layout "MarksInfomationCell".
void buildMarksInfomationCell(MarksInfomationCell* cell);
