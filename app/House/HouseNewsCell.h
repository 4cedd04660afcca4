#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

// A market-news row: the picture on the left, the kind badge and the title, and the summary.
class HouseNewsCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kTitleX = 18;

    explicit HouseNewsCell(const QString& reuseIdentifier = QStringLiteral("HouseNewsCell"));

    QPointer<kit::ImageView> typeLab;
    QPointer<kit::Label> titleLab;
    QPointer<kit::Label> contentLab;
    QPointer<kit::ImageView> newsImage;
};

// A market-trend row (picture, title, text). Nothing shows it.
class HouseTrends : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit HouseTrends(const QString& reuseIdentifier = QString());
    void houseTrendsSetDataWithId(const kit::Value& trendId, const kit::Value& titleStr, const kit::Value& imgURLStr,
                                  const kit::Value& contentStr);

    QString trendId;
    QPointer<kit::Label> titleLab;
    QPointer<kit::Label> contentLab;
    QPointer<kit::ImageView> picImg;
};
