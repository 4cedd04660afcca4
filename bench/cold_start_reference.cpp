// The reference of bench/cold_start: the app's first frame (the status bar, the home tab's bar and
// page with the first start's spinner, the tab bar) painted by a program that links Qt Widgets
// alone, in one paint event. The same texts in the same family, sizes, weights and colours at the
// same places, the same pictures decoded from the same files (<resources>/images, the argument),
// the same window size; the scale and the platform come from the environment, as the app's do.
// Says "main" when main() starts and "first-frame" once the frame is painted, then leaves; with
// $QUVAN_FIRST_FRAME_PNG it first saves the frame there, for the bench to compare with the app's.
#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Logical units, like all the rectangles below; at a scale of 2 the frame is 640 by 1136 device
// pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 568;

// A plain rectangle of colour. The colour is 0xAARRGGBB and its alpha is honoured when painted.
struct Fill {
    QRectF rect;
    QRgb colour;
};

struct Picture {
    // The file name without its @2x.png ending, which the constructor adds.
    const char* name;
    QRectF rect;
};

// One line of text, in UTF-8, placed inside its rectangle by the alignment; the size is in pixels,
// not points.
struct Text {
    const char* text;
    QRectF rect;
    int pixels;
    bool bold;
    QRgb colour;
    Qt::Alignment alignment;
};

constexpr QRgb kWhite = 0xffffffff, kPage = 0xfff5f5f5, kLine = 0xffe1e1e1, kBody = 0xff333333, kSubtitle = 0xff969696,
               kTitle = 0xff141414, kSummary = 0xff8a8a8a;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The page, top to bottom: the four round entries, the grid of six, the adviser's row and the
// news heading over the spinner.
const std::vector<Fill>& fills()
{
    // Painted in list order, so the page colour comes first and the lines come after the white
    // cells they cross. Neighbouring cells overlap by half a unit (the first ends at 106.5, the
    // next starts at 106), and the 0.5 wide line at 106 covers that strip. Half a unit is one
    // device pixel at scale 2. The last entry is black at alpha 77 of 255, about 30%, over the tab
    // bar.
    static const std::vector<Fill> list{
        {{0, 0, 320, 568}, kPage},         {{0, 64, 320, 102}, kWhite},     {{0, 165.5, 106.5, 73}, kWhite},
        {{106, 165.5, 106.5, 73}, kWhite}, {{212, 165.5, 108, 73}, kWhite}, {{0, 238, 106.5, 72.5}, kWhite},
        {{106, 238, 106.5, 72.5}, kWhite}, {{212, 238, 108, 72.5}, kWhite}, {{0, 166, 320, 0.5}, kLine},
        {{0, 238, 320, 0.5}, kLine},       {{0, 310, 320, 0.5}, kLine},     {{106, 166, 0.5, 144}, kLine},
        {{212, 166, 0.5, 144}, kLine},     {{0, 320, 320, 54}, kWhite},     {{0, 384, 320, 38}, kWhite},
        {{12, 395, 3, 16}, 0xfff2523d},    {{0, 519, 320, 49}, 0xfff8f8f8}, {{0, 519, 320, 0.5}, qRgba(0, 0, 0, 77)},
    };
    return list;
}

const std::vector<Picture>& pictures()
{
    // The order is shared with images_, which is filled from this list and read by the same index.
    // drawSearchBox() takes entry 2 by number, so an entry added or removed ahead of it means
    // changing that index too.
    static const std::vector<Picture> list{
        {"top_bg", {0, 0, 320, 64}},
        {"down_icon", {40, 38, 13, 8}},
        {"home_tab2_n", {73, 35, 15, 15}},
        {"home_logo", {264, 30, 44, 24}},
        {"home_new_house", {23, 80, 48, 48}},
        {"home_last_house", {99, 80, 48, 48}},
        {"home_business", {174, 80, 48, 48}},
        {"home_preferential", {250, 80, 48, 48}},
        {"home_grid_subscribe", {38, 175, 30, 30}},
        {"home_grid_delegation", {144, 175, 30, 30}},
        {"home_grid_bus", {251, 175, 30, 30}},
        {"home_grid_calculator", {38, 247, 30, 30}},
        {"home_grid_news", {144, 247, 30, 30}},
        {"home_grid_map", {251, 247, 30, 30}},
        {"home_adviser", {14, 330, 34, 34}},
        {"home_more_arrow", {294, 339, 9, 16}},
        {"home_press", {40.833, 523, 25, 25}},
        {"buy_house_keeper_press", {148, 523, 25, 25}},
        {"my_normal", {253.833, 523, 25, 25}},
    };
    return list;
}

const std::vector<Text>& texts()
{
    // Drawn after the fills, the pictures and the search box, so text that lies over any of them
    // stays visible.
    static const std::vector<Text> list{
        {"城市", {9, 31.5, 28, 21}, 14, false, 0xff000000, kCentre},
        {" 请输入楼盘名称", {90, 27.5, 168, 30}, 13, true, qRgb(199, 199, 205), kLeft},
        {"新房", {12, 132, 69, 20}, 13, false, kBody, kCentre},
        {"尾盘", {88, 132, 69, 20}, 13, false, kBody, kCentre},
        {"商业地产", {163, 132, 69, 20}, 13, false, kBody, kCentre},
        {"淘优惠", {239, 132, 69, 20}, 13, false, kBody, kCentre},
        {"选房认购", {0, 207, 106, 16}, 13, false, kBody, kCentre},
        {"在线选房先人一步", {0, 221.5, 106, 13}, 10, false, kSubtitle, kCentre},
        {"委托找房", {106, 207, 106, 16}, 13, false, kBody, kCentre},
        {"说出需求顾问帮找", {106, 221.5, 106, 13}, 10, false, kSubtitle, kCentre},
        {"看房车", {212, 207, 108, 16}, 13, false, kBody, kCentre},
        {"免费专车接送", {212, 221.5, 108, 13}, 10, false, kSubtitle, kCentre},
        {"房贷计算", {0, 279, 106, 16}, 13, false, kBody, kCentre},
        {"月供税费一算便知", {0, 293.5, 106, 13}, 10, false, kSubtitle, kCentre},
        {"楼市资讯", {106, 279, 106, 16}, 13, false, kBody, kCentre},
        {"每日楼市看点", {106, 293.5, 106, 13}, 10, false, kSubtitle, kCentre},
        {"地图找房", {212, 279, 108, 16}, 13, false, kBody, kCentre},
        {"按位置找楼盘", {212, 293.5, 108, 13}, 10, false, kSubtitle, kCentre},
        {"我的置业顾问", {58, 329, 220, 20}, 15, true, kTitle, kLeft},
        {"专业顾问一对一，买房问题随时问", {58, 349, 220, 16}, 12, false, kSummary, kLeft},
        {"楼市资讯", {22, 384, 200, 38}, 15, true, kTitle, kLeft},
        {"更多 >", {254, 394, 37, 19}, 13, false, kSummary, kCentre},
        {"Quvan", {0, 552, 106.667, 14}, 11, false, qRgb(255, 0, 0), kCentre},
        {"买房管家", {107, 552, 106.667, 14}, 11, false, qRgb(85, 85, 85), kCentre},
        {"我的", {213, 552, 106.667, 14}, 11, false, qRgb(85, 85, 85), kCentre},
        {"Quvan", {6, 0, 314, 20}, 12, false, 0xff000000, kLeft},
    };
    return list;
}

QFont textFont(const QString& family, int pixels, bool bold)
{
    QFont f(family);
    // A pixel size does not depend on the screen's reported dots per inch, as a point size would.
    f.setPixelSize(pixels);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Hinting would fit the glyph shapes to the pixel grid and change their look.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A point on the device's pixel grid, as a picture drawn pixel for pixel lands.
QPointF onPixel(const QPointF& p, double scale)
{
    // At scale 2, x = 40.833 becomes 81.666 device pixels, rounds to 82 and comes back as 41.
    return QPointF(std::round(p.x() * scale) / scale, std::round(p.y() * scale) / scale);
}

// Loads its pictures and picks its font when constructed, paints everything in one paint event,
// then posts itself an event whose handler reports the frame and quits the program.
class Frame final : public QWidget {
public:
    Frame(const QString& resources)
    {
        // Decoding happens here, after "main" is printed, so it counts in the time from main to
        // the first frame.
        for (const Picture& picture : pictures()) {
            QImage image(resources + QStringLiteral("/images/") + QLatin1String(picture.name) +
                         QStringLiteral("@2x.png"));
            // The raster painter blends premultiplied pixels directly, so the conversion is paid
            // once here and not at each draw.
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // With a ratio of 2, a 96 pixel wide image drawn at a point covers 48 logical units.
            image.setDevicePixelRatio(2);
            images_.push_back(image);
        }
        family_ = QStringLiteral("Noto Sans CJK SC");
        // Without the named family, the system's general font is used, and the text then depends
        // on the machine.
        if (!QFontDatabase::hasFamily(family_))
            family_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        setFixedSize(kWidth, kHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double scale = devicePixelRatioF();
        // The painter has no antialiasing here; the rectangles use whole and half units, which
        // fall on whole device pixels at scale 2.
        for (const Fill& fill : fills())
            p.fillRect(fill.rect, QColor::fromRgba(fill.colour));
        // Matters for the pictures that the loop below has to stretch.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (size_t i = 0; i < images_.size(); ++i) {
            const QRectF& rect = pictures()[i].rect;
            // QImage::size() counts real pixels and ignores the ratio, so a 48 by 48 rectangle
            // matches a 96 by 96 image. A match is drawn unscaled from a point on the pixel grid;
            // any other size is stretched into the rectangle.
            if (images_[i].size() == (rect.size() * 2).toSize())
                p.drawImage(onPixel(rect.topLeft(), scale), images_[i]);
            else
                p.drawImage(rect, images_[i]);
        }
        // Comes after the picture loop, because the header picture must lie under the box, and
        // before the texts, because the placeholder lies on it.
        drawSearchBox(p);
        for (const Text& text : texts()) {
            p.setFont(textFont(family_, text.pixels, text.bold));
            p.setPen(QColor::fromRgba(text.colour));
            p.drawText(text.rect, static_cast<int>(text.alignment), QString::fromUtf8(text.text));
        }
        drawStatusBar(p);
        drawSpinner(p, QRectF(150, 442, 20, 20));
        // Only the first paint posts the event. Later paints, including the one that grab() causes
        // in painted(), stop here, so the frame is reported once.
        if (done_)
            return;
        done_ = true;
        // As the app marks its frame: once painted and flushed, ahead of anything posted before.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }

    bool event(QEvent* event) override
    {
        // Everything but the posted event must reach QWidget, which among other things turns paint
        // events into paintEvent() calls.
        if (event->type() != QEvent::User)
            return QWidget::event(event);
        painted();
        return true;
    }

private:
    void drawSearchBox(QPainter& p)
    {
        // The saved state keeps antialiasing and the border pen from leaking into the drawing that
        // follows.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(68, 27, 190, 30);
        QPainterPath path;
        path.addRoundedRect(box, 4, 4);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(225, 225, 225), 0.5));
        // A pen of 0.5 straddles its path, so the path is inset by 0.25 to keep the border inside
        // the box; the radius shrinks by the same amount, from 4 to 3.75.
        p.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 3.75, 3.75);
        p.restore();
        // The glass sits over the box.
        const QImage& glass = images_[2];
        // The picture loop already drew this one, but the white box has covered it since.
        p.drawImage(onPixel(pictures()[2].rect.topLeft(), devicePixelRatioF()), glass);
    }

    void drawStatusBar(QPainter& p)
    {
        const QRectF bar(0, 0, kWidth, 20);
        p.setPen(Qt::black);
        p.setFont(textFont(family_, 12, true));
        // The real clock, read at paint time, so these digits differ between frames taken in
        // different minutes.
        p.drawText(bar, Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm")));
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // With a bar 320 wide and 20 high, the outline runs from x 289 to 313 and from y 5 to
        // 15.5. The fill below covers 291 to 308, and the small tip starts at 313.5, centred on
        // the outline's height.
        const QRectF battery(bar.right() - 31, bar.center().y() - 5, 24, 10.5);
        p.setPen(QPen(Qt::black, 1));
        p.drawRoundedRect(battery, 2, 2);
        p.fillRect(battery.adjusted(2, 2, -5, -2), Qt::black);
        p.fillRect(QRectF(battery.right() + 0.5, battery.center().y() - 2, 2, 4), Qt::black);
        p.restore();
    }

    // Twelve spokes fading behind the first.
    static void drawSpinner(QPainter& p, const QRectF& rect)
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // For the 20 unit square used here: outer 10, inner 4.8, thickness 2. Each line stops at
        // 9, and its round cap adds the last unit to reach the edge.
        const double outer = rect.width() / 2, inner = outer * 0.48, thickness = rect.width() * 0.1;
        p.translate(rect.center());
        for (int i = 0; i < 12; ++i) {
            QColor c(128, 128, 128);
            // Spoke 0 is opaque; going back from it, spoke 11 has 0.93, spoke 10 has 0.86, and so
            // on down to 0.23 for spoke 1.
            c.setAlphaF(static_cast<float>(1.0 - ((12 - i) % 12) * 0.07));
            // Taking off 90 degrees puts spoke 0 at the top. As y grows downwards, the angles run
            // clockwise, so spoke 3 points right.
            const double angle = (i * 30.0 - 90.0) * M_PI / 180.0;
            p.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                       QPointF(std::cos(angle) * (outer - thickness / 2), std::sin(angle) * (outer - thickness / 2)));
        }
        p.restore();
    }

    void painted()
    {
        std::printf("first-frame\n");
        // Into a pipe, stdout is buffered in blocks, so without the flush the bench would see the
        // line only when the program ends.
        std::fflush(stdout);
        // Follows the report, so that rendering the widget again and writing the file do not delay
        // the line the bench waits for.
        if (const QString picture = qEnvironmentVariable("QUVAN_FIRST_FRAME_PNG"); !picture.isEmpty())
            grab().save(picture);
        QCoreApplication::quit();
    }

    // One image for each entry of pictures(), at the same index.
    std::vector<QImage> images_;
    QString family_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    // Printed ahead of QApplication, so that constructing it falls in the part after main and not
    // in the loading time.
    std::printf("main\n");
    std::fflush(stdout);
    QApplication app(argc, argv);
    // Checked after QApplication has taken its own options out of argc and argv, so argv[1] is the
    // resources folder even when such options are given.
    if (argc < 2) {
        std::fprintf(stderr, "usage: cold_start_reference <resources folder>\n");
        return 2;
    }
    Frame frame(QString::fromLocal8Bit(argv[1]));
    // The painting itself takes place once exec() runs the event loop, which ends when painted()
    // calls quit().
    frame.show();
    return QApplication::exec();
}
