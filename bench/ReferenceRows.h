#pragma once

// table_scroll's kit side, for the benchmarks that measure a screen's table beside it: a
// kit::TableView of standard subtitle rows with local pictures, as many rows of the height the
// measured table's rows have.

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <vector>

class ReferenceRows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int rows = 0;
    double rowHeight = 60;
    std::vector<kit::Image> images;
    int cellsMade = 0;

    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override
    {
        kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("house"));
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, QStringLiteral("house"));
            ++cellsMade;
        }
        cell->textLabel()->setText(QStringLiteral("华府名苑 %1 期").arg(path.row + 1));
        cell->detailTextLabel()->setText(QStringLiteral("均价 %1 元/平").arg(18000 + (path.row % 40) * 150));
        if (!images.empty())
            cell->imageView()->setImage(images[static_cast<size_t>(path.row) % images.size()]);
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return rowHeight; }
};

// Four plain pictures of `size`, one colour each.
inline std::vector<kit::Image> referencePictures(const QSize& size)
{
    std::vector<kit::Image> out;
    for (const QColor& c : {QColor(242, 82, 61), QColor(80, 160, 230), QColor(120, 200, 120), QColor(250, 180, 60)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(c);
        out.emplace_back(image);
    }
    return out;
}
