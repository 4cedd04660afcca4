// 10,000 two-line rows with a picture, scrolled top to bottom in 40-point steps offscreen:
// kit::TableView (cells reused by identifier) beside a QListView whose QStyledItemDelegate paints
// the same rows. Each step sets the offset and paints the whole list at 2x (the two lists
// take each step in turn); prints the median
// and 99th percentile of a step, the cells the table made, and the ratios.
// `table_scroll --frames DIR` also saves one frame of each side there, to compare them by eye.
#include "BenchStats.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times single scroll steps of two lists that show the same rows. main builds both, refuses to go
// on unless they scroll the same distance, and hands them to scroll(), which moves each side to an
// offset, renders it into a shared 2x image and stores the time in that side's list for the
// closing statistics. title(), subtitle() and pictures() feed both sides, so text and photos
// match. RowDelegate lays its row out by hand to resemble the kit cell, so a change to the look of
// one side has to be repeated on the other for the ratio to mean anything.
constexpr int kRows = 10000;
constexpr double kRowHeight = 60;
constexpr double kStep = 40;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

QString title(int row)
{
    return QStringLiteral("华府名苑 %1 期").arg(row + 1);
}

// Prices repeat every 40 rows and counts every 17, so neighbouring rows differ and a reused cell
// gets new text. Row 45 shows 18000 + 5 * 150 = 18750 and 45 % 17 = 11.
QString subtitle(int row)
{
    return QStringLiteral("均价 %1 元/平 · 剩余 %2 套").arg(18000 + (row % 40) * 150).arg(row % 17);
}

// Four pictures, drawn once, as the rows' photos.
const std::vector<QImage>& pictures()
{
    static const std::vector<QImage> images = [] {
        std::vector<QImage> out;
        for (const QColor& c :
             {QColor(242, 82, 61), QColor(80, 160, 230), QColor(120, 200, 120), QColor(250, 180, 60)}) {
            // 80 pixels a side for a picture drawn 40 points wide: on the 2x frame one image pixel
            // falls on one frame pixel, so RowDelegate's drawing needs no scaling.
            QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(0, 0, 80, 80), 12, 12);
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(QRectF(20, 20, 40, 40));
            out.push_back(image);
        }
        return out;
    }();
    return images;
}

// The kit side.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // Rises only when the table has no cell to hand back, so at the end it shows how well cells
    // were reused.
    int cellsMade = 0;
    // The pictures() in the same order, so a given row has the same photo on both sides. Must be
    // filled before the table asks for a cell, because the row is taken modulo its size.
    std::vector<kit::Image> images;
    int numberOfRowsInSection(kit::TableView&, int) override { return kRows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override
    {
        kit::TableViewCell* cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("house"));
        if (!cell) {
            cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, QStringLiteral("house"));
            ++cellsMade;
        }
        // A dequeued cell still carries the content of its former row, so text, subtitle and
        // picture are set every time.
        cell->textLabel()->setText(title(path.row));
        cell->detailTextLabel()->setText(subtitle(path.row));
        cell->imageView()->setImage(images[static_cast<size_t>(path.row) % images.size()]);
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
};

// The Qt side: the same rows from a model, painted by a delegate.
class Model : public QAbstractListModel {
public:
    // A flat list has children only below the invalid root index; a row, asked as a parent, must
    // report none.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return title(index.row());
        // The second line travels under UserRole, which RowDelegate::paint reads back; other roles
        // get an empty value.
        if (role == Qt::UserRole)
            return subtitle(index.row());
        return QVariant();
    }
};

class RowDelegate : public QStyledItemDelegate {
public:
    // The fonts are made once and kept, so painting a row does not pay for building them.
    RowDelegate() : titleFont_(kit::Font::system(17)), detailFont_(kit::Font::system(12)) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(kWidth, static_cast<int>(kRowHeight));
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRectF r(option.rect);
        painter->fillRect(r, Qt::white);
        const QImage& picture = pictures()[static_cast<size_t>(index.row()) % pictures().size()];
        painter->drawImage(QRectF(r.left() + 15, r.top() + 10, 40, 40), picture);
        // The text starts after a 15-point margin, the 40-point picture and another 15 points. The
        // width also leaves 15 points free on the right: 320 - 85 = 235.
        const double x = r.left() + 70;
        const double w = r.width() - 85;
        const QFontMetricsF tm(titleFont_), dm(detailFont_);
        const double th = std::ceil(tm.height()), dh = std::ceil(dm.height());
        // Centres the two lines and the 1-point gap between them, rounded down to a whole point.
        // With line heights of 21 and 15 in a 60-point row, (60 - 21 - 15 - 1) / 2 = 11.5 gives
        // 11, so the subtitle starts at 11 + 21 + 1 = 33.
        const double top = r.top() + std::floor((r.height() - th - dh - 1) / 2.0);
        painter->setPen(Qt::black);
        painter->setFont(titleFont_);
        painter->drawText(QRectF(x, top, w, th), Qt::AlignLeft | Qt::AlignVCenter,
                          tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, w));
        painter->setFont(detailFont_);
        painter->drawText(QRectF(x, top + th + 1, w, dh), Qt::AlignLeft | Qt::AlignVCenter,
                          dm.elidedText(index.data(Qt::UserRole).toString(), Qt::ElideRight, w));
        // The separator is half a point high, one pixel at 2x. bottom() of a QRectF is the true
        // lower edge, unlike that of a QRect, so the line stays inside the row.
        painter->fillRect(QRectF(r.left() + 15, r.bottom() - 0.5, r.width() - 15, 0.5), QColor(200, 199, 204));
    }

private:
    QFont titleFont_, detailFont_;
};

// Empty unless --frames names a folder, and then scroll() saves nothing.
QString framesDirectory;

// One side of the comparison: a widget and how to scroll it.
struct Side {
    QString name;
    QWidget* widget;
    std::function<void(double)> setOffset;
    std::vector<double> ms;
};

// Both sides take each step in turn, so a busy machine slows them alike.
void scroll(const std::vector<Side*>& sides, double maxOffset)
{
    // 640 x 1136 pixels addressed as 320 x 568 points. Allocated once and shared, so no step pays
    // for the memory.
    QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    QElapsedTimer timer;
    int step = 0;
    // With 10,000 rows of 60 points in a 568-point view the largest offset is 599,432, which makes
    // 14,986 steps, the last one at 599,400.
    for (double y = 0; y <= maxOffset; y += kStep, ++step) {
        for (Side* side : sides) {
            timer.start();
            side->setOffset(y);
            // render() paints at once into the image, so the cost falls inside the timed span and
            // not in a later paint event.
            side->widget->render(&frame);
            side->ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            // Step 1000 is offset 40,000, where row index 666 is cut by the top edge. The time has
            // already been stored, so saving the picture does not count.
            if (!framesDirectory.isEmpty() && step == 1000)
                frame.save(framesDirectory + QStringLiteral("/table_scroll_") + side->name + QStringLiteral(".png"));
            // What a turn of the event loop does between frames, outside the measurement.
            QCoreApplication::sendPostedEvents();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Both variables are read while QApplication is being constructed, so they have to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));
    const QStringList args = QCoreApplication::arguments();
    const qsizetype frames = args.indexOf(QStringLiteral("--frames"));
    // Index 0 is the program name and -1 means absent; the second test makes sure a folder follows
    // the option.
    if (frames > 0 && frames + 1 < args.size())
        framesDirectory = args[frames + 1];

    Rows rows;
    for (const QImage& p : pictures())
        rows.images.emplace_back(p);
    auto* table = new kit::TableView(QRectF(0, 0, kWidth, kHeight));
    table->showsVerticalScrollIndicator = false;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    // Laid out now so that the content height is known when the largest offset is read.
    table->layoutIfNeeded();
    const double tableMax = table->maximumContentOffset().y();

    Model model;
    RowDelegate delegate;
    QListView list;
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll bar's value a pixel offset like the table's; in per-item mode a value of 40
    // would mean 40 rows.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Lets the view take one size hint for the whole list instead of asking for 10,000.
    list.setUniformItemSizes(true);
    // The view takes ownership of neither delegate nor model; both are declared before the list
    // and so outlive it.
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    list.resize(kWidth, kHeight);
    list.doItemsLayout();
    QImage warm(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    warm.setDevicePixelRatio(2);
    // The first render applies the pending resize of a widget that was never shown, so the scroll
    // bar's range is settled before the check below, and first-paint costs stay out of the
    // timings.
    list.render(&warm);
    // Lists of different height would be painting different rows at the same offset, so the
    // comparison stops here. Half a point is allowed because the scroll bar counts in whole
    // numbers.
    if (std::abs(list.verticalScrollBar()->maximum() - tableMax) > 0.5) {
        std::fprintf(stderr, "table_scroll: the two lists differ in height (%d, %.1f)\n",
                     list.verticalScrollBar()->maximum(), tableMax);
        return 1;
    }

    Side kitSide{QStringLiteral("kit"), table, [&](double y) { table->setContentOffset(QPointF(0, y)); }, {}};
    // The cast loses nothing, since the offsets are multiples of 40.
    Side qtSide{
        QStringLiteral("qt"), &list, [&](double y) { list.verticalScrollBar()->setValue(static_cast<int>(y)); }, {}};
    std::vector<Side*> sides{&kitSide, &qtSide};
    // `--only kit` or `--only qt` runs one side (for a profiler).
    const qsizetype only = args.indexOf(QStringLiteral("--only"));
    // Drops the sides whose name differs from the argument; a name that matches neither leaves
    // nothing to scroll.
    if (only > 0 && only + 1 < args.size())
        std::erase_if(sides, [&](Side* side) { return side->name != args[only + 1]; });
    scroll(sides, tableMax);
    const std::vector<double>& tableMs = kitSide.ms;
    const std::vector<double>& listMs = qtSide.ms;

    const Stats t = summarise(tableMs);
    const Stats l = summarise(listMs);
    // The most rows that can show at once: ceil(568 / 60) = 10, plus one because both edges can
    // cut a row. At offset 40 the first row shows 20 points, nine whole rows take 540 and an
    // eleventh fills the last 8.
    const int visible = static_cast<int>(std::ceil(kHeight / kRowHeight)) + 1;
    std::printf("table_scroll: %d rows of %.0f points, %zu steps of %.0f points, %dx%d at 2x\n", kRows, kRowHeight,
                tableMs.size(), kStep, kWidth, kHeight);
    std::printf("  kit::TableView        median %.3f ms  p99 %.3f ms  cells made %d (visible rows at most %d)\n",
                t.median, t.p99, rows.cellsMade, visible);
    std::printf("  QListView + delegate  median %.3f ms  p99 %.3f ms  (%zu steps)\n", l.median, l.p99, listMs.size());
    std::printf("  ratio                 median %.2fx  p99 %.2fx\n", l.median > 0 ? t.median / l.median : 0.0,
                l.p99 > 0 ? t.p99 / l.p99 : 0.0);
    std::fflush(stdout);
    // Deleted while rows, its data source and delegate, and the application object still exist.
    delete table;
    return 0;
}
