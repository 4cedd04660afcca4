#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

// A news row of the home tab: the kind badge, the title and a hairline under it.
class HomeOtherCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit HomeOtherCell(const QString& reuseIdentifier);

    QPointer<kit::Label> label_title;
    QPointer<kit::ImageView> label_type;
    QPointer<kit::ImageView> img_line;
};

// A news row with a picture, a kind, a title and a summary. Nothing shows it.
class HomeFirstNewsCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit HomeFirstNewsCell(const QString& reuseIdentifier);

    QPointer<kit::ImageView> picImageView;
    QPointer<kit::Label> typeLab;
    QPointer<kit::Label> titleLab;
    QPointer<kit::Label> contentLab;
    QPointer<kit::ImageView> imgView_line;
};
