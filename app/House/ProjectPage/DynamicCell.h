#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QFont>
#include <QPointer>

// One dynamic of a project as a station on a vertical time line inside a speech bubble: the dot,
// the date, the title, the text and a picture. Built once from the entry's dictionary; the last
// entry of a list has no line below its dot.
class DynamicCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kPictureHeight = 120;

    // An empty row.
    DynamicCell(kit::TableViewCell::Style style, const QString& reuseIdentifier);
    // The row of one dynamic {publishtime, title, content, img}.
    DynamicCell(kit::TableViewCell::Style style, const QString& reuseIdentifier, const kit::Value& dataDic,
                bool isBottom);

    // "2015年03月08日" from "2015-03-08T10:20:30" (a blank between date and time reads the same).
    static QString dateText(const kit::Value& publishtime);
    // The bubble picture, stretchable around its corners.
    static kit::Image messageBackgroundImage(const kit::Image& image);
    // The font of a dynamic's text: the row draws it and the list measures its height with it.
    static QFont contentFont();

    // The views, for tests.
    QPointer<kit::Label> dateLabel;
    QPointer<kit::Label> titleLabel;
    QPointer<kit::Label> contentLabel;
    QPointer<kit::ImageView> pictureView;
    QPointer<kit::ImageView> lineView;
    QPointer<kit::ImageView> bubbleView;
};
