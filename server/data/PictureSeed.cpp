/*
 * Draws the demo data's pictures with QPainter and stores each as JPEG files in four widths. A
 * kind and a number go through draw to that kind's drawing function, whose random choices come
 * from a generator derived from these two values, so the order in which it takes them is part of
 * the picture. seed has generate fill a folder beside the binary under a lock, then links or
 * copies the files into the data folder; without such a folder it draws straight into the data
 * folder. The address functions build on the same folderName and stem as fileName, so addresses
 * and files keep in step.
 */
#include "PictureSeed.h"

#include "FloorPlans.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QLockFile>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include <unistd.h>

namespace quvan::server {

namespace {

// Pictures do not follow the data seed: a picture's number alone decides what it shows, so the
// same address shows the same picture in every data folder.
constexpr std::uint64_t kPictureSeed = 0x51c7'5eed'0f'1a7e5ULL;

// The font is asked for by family name. Where it is not installed, Qt substitutes another font,
// and both the letters and the sizes found by fittingFont then come out differently.
const QString kPictureFont = QStringLiteral("Noto Sans CJK SC");

// The text mixed into the seed is folder and number, for example "house/3" for the third building.
// Two kinds with the same number therefore get different streams, and renaming a folder in
// folderName redraws that kind's pictures as well as moving them.
SeedRandom randomFor(PictureKind kind, int number)
{
    return SeedRandom(kPictureSeed).derive(PictureSeed::folderName(kind) + u'/' + QString::number(number));
}

// Blends linearly per channel: t = 0 gives a, t = 1 gives b, and 0.25 between red 100 and red 200
// gives about 125. Keep t within 0 to 1, as fromRgbF expects channels in that range. The alpha of
// both colours is dropped, and the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The size is in pixels, not points, so the result does not depend on the resolution Qt assumes
// for the image. It is rounded to a whole pixel and kept at 1 or more, because setPixelSize
// accepts only positive values.
QFont pictureFont(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont f(kPictureFont);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The largest font up to `pixelSize` in which `text` fits `width`.
QFont fittingFont(const QString& text, double pixelSize, double width, QFont::Weight weight)
{
    // This is the result when pixelSize is 6 or less, since the loop below then does not run.
    QFont f = pictureFont(pixelSize, weight);
    // Each step shrinks the size by 8%: 20, 18.4, 16.9 and so on, rounded by pictureFont, and the
    // first that fits is taken. Once the size reaches 6 or less the loop ends, and the last font
    // tried is returned even if the text is still wider than asked.
    for (double size = pixelSize; size > 6; size *= 0.92) {
        f = pictureFont(size, weight);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width)
            break;
    }
    return f;
}

// Text drawn as outlines. Qt draws a font's glyphs from outlines until something has made a glyph
// cache for the font, and from the cache after, and the two differ at the edges: a picture's
// letters would depend on which pictures were drawn before it in the process.
void drawText(QPainter& p, const QRectF& box, int flags, const QString& text)
{
    // The box only positions the text. Nothing is wrapped or clipped to it, so a caller that needs
    // the text to stay inside picks its font with fittingFont first. With no alignment flag the
    // text starts at the left and top.
    const QFontMetricsF metrics(p.font());
    double x = box.left();
    if (flags & Qt::AlignHCenter)
        x = box.center().x() - metrics.horizontalAdvance(text) / 2;
    else if (flags & Qt::AlignRight)
        x = box.right() - metrics.horizontalAdvance(text);
    // addText takes the baseline, not the top of the text, so each vertical alignment is turned
    // into a baseline. For centring: with the box's centre at 50, an ascent of 20 and a descent of
    // 6, the baseline is 57 and the text spans 37 to 63, again centred on 50.
    double baseline = box.top() + metrics.ascent();
    if (flags & Qt::AlignVCenter)
        baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    else if (flags & Qt::AlignBottom)
        baseline = box.bottom() - metrics.descent();
    QPainterPath outline;
    outline.addText(QPointF(x, baseline), p.font(), text);
    // The letters are a filled path, so the pen's colour becomes the brush, and the pen is
    // switched off or it would trace the outlines and thicken the strokes. The save and restore
    // hand the caller's pen and brush back unchanged.
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPath(outline);
    p.restore();
}

// A blank picture to draw on. Qt's raster engine blends a row with vector code from an aligned
// address on and with plain code before it, and the two round differently; in an image whose
// rows start wherever the allocator put them, a picture came out a little different from one
// drawing to the next. Rows that start on a 64-byte boundary give the same picture every time.
QImage blankPicture(int w, int h, const QColor& background)
{
    // Rounds the row up to a multiple of 64 bytes. A width of 100 needs 400 bytes: (400 + 63) / 64
    // is 7, so the row takes 448.
    const qsizetype bytesPerLine = (static_cast<qsizetype>(w) * 4 + 63) / 64 * 64;
    const auto size = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(h);
    // aligned_alloc wants a size that is a multiple of the alignment. A whole number of 64-byte
    // rows satisfies that, and an empty picture still asks for one block of 64 bytes.
    void* data = std::aligned_alloc(64, std::max<size_t>(size, 64));
    if (!data)
        throw std::bad_alloc();
    // QImage does not copy this buffer. It calls the cleanup function when the last image sharing
    // the data goes, so the memory must come from an allocator that free matches, and nothing else
    // may free it.
    QImage image(
        static_cast<uchar*>(data), w, h, bytesPerLine, QImage::Format_RGB32, [](void* p) { std::free(p); }, data);
    // The allocated memory holds arbitrary bytes, so it is filled before the drawing starts.
    image.fill(background);
    return image;
}

// ---- Building photos ---------------------------------------------------------------------------

struct Sky {
    // These are the two ends of the sky's gradient, but drawTower also tints the window glass with
    // them and drawBuilding mixes them into the distant skylines. Changing one shifts the colours
    // of the whole scene.
    QColor top, horizon;
    bool lit;  // dusk: lights in the windows
    bool sun;
};

// Each cloud is six flat, overlapping ellipses around one centre. They are translucent, so the
// middle, where more of them overlap, looks denser than the edges. The caller must have switched
// the pen off, or each ellipse would get an outline.
void drawClouds(QPainter& p, SeedRandom& random, double w, double h, const QColor& colour)
{
    const int clouds = static_cast<int>(random.between(2, 5));
    for (int c = 0; c < clouds; ++c) {
        // Separate declarators are evaluated from left to right, so the order in which the random
        // values are taken is fixed: x first, then y.
        const double cx = random.uniform(0.0, w), cy = random.uniform(h * 0.08, h * 0.4);
        const double size = random.uniform(w * 0.05, w * 0.1);
        for (int puff = 0; puff < 6; ++puff) {
            QColor tint = colour;
            tint.setAlphaF(static_cast<float>(random.uniform(0.35, 0.6)));
            p.setBrush(tint);
            const double dx = random.uniform(-1.6, 1.6) * size, dy = random.uniform(-0.35, 0.25) * size;
            const double r = size * random.uniform(0.5, 0.9);
            p.drawEllipse(QPointF(cx + dx, cy + dy), r * 1.4, r * 0.7);
        }
    }
}

// Fills the width from 0 to w with blocks standing on the line base, each between 30% and 100% of
// maxHeight high. The last block may run past w, so a caller drawing into part of a picture has to
// clip. w must be positive: each step is a share of it, and those steps are what end the loop.
void drawSkyline(QPainter& p, SeedRandom& random, double w, double base, double maxHeight, const QColor& colour)
{
    // One outline filled once, so a translucent colour does not darken where blocks meet.
    QPainterPath outline;
    // The blocks overlap on purpose. With the default odd-even rule the overlaps would become
    // holes; the winding rule keeps them filled.
    outline.setFillRule(Qt::WindingFill);
    // Starting up to 20 pixels left of the edge cuts the first block off at a random place, so the
    // skyline does not begin with a full block each time.
    double x = -random.uniform(0, 20);
    while (x < w) {
        const double bw = random.uniform(w * 0.025, w * 0.07);
        const double bh = random.uniform(maxHeight * 0.3, maxHeight);
        // The extra pixel of width makes each block reach under the next one, since x advances by
        // bw alone. Without it antialiasing could leave a faint seam between neighbours.
        outline.addRect(QRectF(x, base - bh, bw + 1, bh + 1));
        if (random.chance(25))  // a spire or a plant room on the roof
            outline.addRect(QRectF(x + bw * 0.4, base - bh - maxHeight * 0.08, bw * 0.2, maxHeight * 0.08 + 1));
        x += bw;
    }
    // fillPath takes its colour directly, so the painter's own pen and brush stay as the caller
    // set them.
    p.fillPath(outline.simplified(), colour);
}

// front is the front face only. The side face reaches 22% to 32% of its width further right, and
// the roof's crown rises above its top, so the caller must leave room for both. Expects the pen to
// be off.
void drawTower(QPainter& p, SeedRandom& random, const QRectF& front, const Sky& sky)
{
    static const QColor kFacades[] = {
        QColor(236, 226, 208), QColor(214, 216, 220), QColor(196, 128, 96),  QColor(226, 210, 180),
        QColor(120, 150, 178), QColor(244, 242, 236), QColor(172, 160, 148), QColor(208, 180, 150),
    };
    const QColor facade = kFacades[random.below(std::size(kFacades))];
    // A façade counts as glass when its blue is more than 30 above its red. Of the eight colours
    // that holds for (120, 150, 178) alone. Such a tower gets glass tinted from the horizon and no
    // balcony rails.
    const bool glassy = facade.blue() > facade.red() + 30;
    const double depth = front.width() * random.uniform(0.22, 0.32);
    // darker divides the brightness by the factor over 100, so 190 at dusk leaves about 53% and
    // 135 by day about 74%.
    const QColor shade = facade.darker(sky.lit ? 190 : 135);

    // The side face, receding to the right.
    QPolygonF side;
    side << front.topRight() << QPointF(front.right() + depth, front.top() + depth * 0.35)
         << QPointF(front.right() + depth, front.bottom()) << front.bottomRight();
    p.setBrush(shade);
    p.drawPolygon(side);
    QLinearGradient light(front.topLeft(), front.topRight());
    light.setColorAt(0, sky.lit ? facade.darker(160) : facade.lighter(106));
    light.setColorAt(1, sky.lit ? facade.darker(175) : facade.darker(104));
    p.setBrush(light);
    p.drawRect(front);

    // Windows, floor by floor; the side face gets narrower ones.
    const double floorHeight = std::max(6.0, front.width() * random.uniform(0.055, 0.08));
    const int columns = static_cast<int>(random.between(4, 7));
    const double pitch = front.width() / columns;
    const QColor glass = glassy ? mix(sky.horizon, QColor(40, 70, 100), 0.5) : mix(sky.top, QColor(50, 60, 75), 0.55);
    const QColor lamp(255, 214, 130);
    // The first row starts 1.4 floors below the roof line, clear of the light band of 0.35 floor
    // that is painted along the top at the end.
    const double top = front.top() + floorHeight * 1.4;
    // The 0.7 is the height of a window (0.58) plus its rail (0.12), and 0.6 floor stays free
    // above the ground. With a front from 0 to 300 and floors of 10, rows run from 14 to 284,
    // which makes 28.
    for (double y = top; y + floorHeight * 0.7 < front.bottom() - floorHeight * 0.6; y += floorHeight) {
        for (int c = 0; c < columns; ++c) {
            // By day the chance is not drawn at all because of the short circuit, so lit and unlit
            // skies take different numbers of random values from here on.
            const bool on = sky.lit && random.chance(45);
            QColor pane = on ? lamp : glass;
            // A factor below 100 makes lighter darken, so unlit panes vary to both sides of the
            // glass colour.
            if (!on)
                pane = pane.lighter(static_cast<int>(random.between(92, 122)));
            p.setBrush(pane);
            // The pane takes 64% of its column and leaves 18% free on each side.
            const QRectF window(front.left() + c * pitch + pitch * 0.18, y, pitch * 0.64, floorHeight * 0.58);
            p.drawRect(window);
            if (!glassy && !sky.lit) {  // balcony rail under the window
                p.setBrush(facade.lighter(112));
                p.drawRect(QRectF(window.left() - pitch * 0.06, window.bottom(), window.width() + pitch * 0.12,
                                  floorHeight * 0.12));
            }
        }
        // The side face's top falls from the front's edge to 0.35 of the depth at its far corner.
        // Rows start at 0.45, below that corner: with a depth of 30 the corner lies 10.5 down and
        // the first side windows at 13.5 or more.
        if (y < front.top() + depth * 0.45)
            continue;  // above the side face's sloping top
        // The two columns cover 0.2 to 0.46 and 0.62 to 0.88 of the depth, inside the side face.
        for (int c = 0; c < 2; ++c) {
            const bool on = sky.lit && random.chance(35);
            p.setBrush(on ? lamp.darker(115) : glass.darker(125));
            p.drawRect(QRectF(front.right() + depth * (0.2 + 0.42 * c), y, depth * 0.26, floorHeight * 0.55));
        }
    }
    // A crown on the roof.
    p.setBrush(facade.darker(118));
    const double crown = front.width() * random.uniform(0.3, 0.6);
    p.drawRect(QRectF(front.center().x() - crown / 2, front.top() - floorHeight * 1.2, crown, floorHeight * 1.2 + 1));
    p.setBrush(facade.lighter(108));
    p.drawRect(QRectF(front.left() - 2, front.top(), front.width() + 4, floorHeight * 0.35));
}

// Paints from back to front: sky, sun, clouds, two skylines, towers, ground, road and trees. Each
// layer covers the lower edge of the one before, so the order cannot be changed freely. The pen
// stays off throughout, as the helpers expect.
QImage drawBuilding(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::Building, number);
    QImage image = blankPicture(w, h, QColor(186, 218, 242));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    static const Sky kSkies[] = {
        {QColor(62, 126, 204), QColor(186, 218, 242), false, false},  // clear day
        {QColor(104, 150, 196), QColor(220, 228, 236), false, false},  // hazy day
        {QColor(52, 110, 190), QColor(170, 206, 236), false, true},  // bright noon
        {QColor(72, 82, 150), QColor(246, 172, 112), false, true},  // sunset
        {QColor(26, 36, 84), QColor(196, 112, 128), true, false},  // dusk, lights on
    };
    const Sky& sky = kSkies[random.below(std::size(kSkies))];
    const double horizon = h * random.uniform(0.74, 0.8);

    QLinearGradient skyGradient(0, 0, 0, horizon);
    skyGradient.setColorAt(0, sky.top);
    skyGradient.setColorAt(1, sky.horizon);
    // The horizon rarely falls on a whole pixel. One pixel more than needed keeps the background
    // from showing through between sky and lawn.
    p.fillRect(QRectF(0, 0, w, horizon + 1), skyGradient);
    if (sky.sun) {
        const QPointF centre(random.uniform(w * 0.1, w * 0.9), random.uniform(h * 0.15, horizon * 0.6));
        QRadialGradient glow(centre, w * 0.18);
        // The glow is nearly solid out to 18% of its radius, which makes the sun's disc, and then
        // fades to full transparency so that the ellipse has no visible rim.
        glow.setColorAt(0, QColor(255, 246, 214, 230));
        glow.setColorAt(0.18, QColor(255, 236, 190, 200));
        glow.setColorAt(1, QColor(255, 236, 190, 0));
        p.setBrush(glow);
        p.drawEllipse(centre, w * 0.18, w * 0.18);
    }
    if (!sky.lit)
        drawClouds(p, random, w, h, QColor(255, 255, 255));

    // Two hazy layers of city behind the project.
    drawSkyline(p, random, w, horizon, h * 0.32, mix(sky.horizon, sky.top, 0.35).darker(108));
    drawSkyline(p, random, w, horizon, h * 0.22, mix(sky.horizon, QColor(70, 80, 96), 0.55));

    // The project's own towers, tallest at the back.
    const int towers = static_cast<int>(random.between(1, 3));
    // Positions and sizes are settled for the whole group before a tower is drawn. The random
    // values drawTower takes for windows and colours therefore cannot move a later tower.
    std::vector<QRectF> fronts;
    for (int t = 0; t < towers; ++t) {
        const double tw = w * random.uniform(0.13, 0.2);
        const double th = h * random.uniform(0.48, 0.72) * (1.0 - 0.12 * t);
        // Each tower has its own equal slot of the width, which keeps the towers apart.
        const double slot = static_cast<double>(w) / towers;
        // The offset lies between 5% of the slot and whatever lets the front end at 85%, leaving
        // the rest for the side face. A front that fills 45% of its slot is offset by 5% to 40%.
        // The lower bound of 0.06 keeps the range from turning round when a tower is wide for its
        // slot.
        const double x = slot * t + random.uniform(0.05, std::max(0.06, 0.85 - tw / slot)) * slot;
        // The foot lies 3% of the height below the horizon. The lawn, painted later, covers that
        // part, so no gap shows under a tower.
        fronts.emplace_back(x, horizon + h * 0.03 - th, tw, th);
    }
    for (const QRectF& front : fronts)
        drawTower(p, random, front, sky);

    // Ground: lawn from the horizon, a road with its markings, a row of trees.
    const double groundTop = horizon;
    QLinearGradient lawn(0, groundTop, 0, h);
    lawn.setColorAt(0, sky.lit ? QColor(40, 62, 44) : QColor(106, 152, 84));
    lawn.setColorAt(1, sky.lit ? QColor(28, 44, 32) : QColor(78, 124, 62));
    p.fillRect(QRectF(0, groundTop, w, h - groundTop + 1), lawn);
    const double road = h - h * 0.09;
    p.fillRect(QRectF(0, road, w, h * 0.09), sky.lit ? QColor(48, 50, 56) : QColor(104, 106, 110));
    p.setBrush(QColor(236, 236, 226));
    // A dash is half as long as the step between dashes, and the random start shifts the pattern
    // from picture to picture.
    for (double x = random.uniform(0, 30); x < w; x += w * 0.09)
        p.drawRect(QRectF(x, road + h * 0.04, w * 0.045, std::max(1.0, h * 0.008)));
    for (double x = random.uniform(0, w * 0.05); x < w; x += random.uniform(w * 0.06, w * 0.11)) {
        // The crown's radius sets the whole tree: a trunk 1.6 radii high standing on the road's
        // upper edge, and a crown centred 1.7 radii above it, so that it overlaps the trunk's top.
        const double r = h * random.uniform(0.03, 0.05);
        p.setBrush(QColor(92, 70, 52));
        p.drawRect(QRectF(x - r * 0.1, road - r * 1.6, r * 0.2, r * 1.6));
        const QColor leaves = QColor(52, 108, 56).lighter(static_cast<int>(random.between(90, 125)));
        p.setBrush(sky.lit ? QColor(30, 56, 34) : leaves);
        p.drawEllipse(QPointF(x, road - r * 1.7), r, r * 1.1);
    }
    // Painting has to finish before the image is handed over, since a QPainter must not stay
    // active on an image that is being returned or copied.
    p.end();
    return image;
}

// ---- Floor plans -------------------------------------------------------------------------------

// A gentle monotonic stretch of one axis, so plans of one layout differ in proportions while
// walls stay shared.
double warp(double t, double amount)
{
    // The ends stay in place because the sine is 0 at t = 0 and t = 1, while the middle moves
    // most: warp(0.5, 0.09) is 0.59. The order of points is kept as long as the amount stays below
    // 1/π, about 0.318. The plans use at most 0.09.
    return t + amount * std::sin(M_PI * t);
}

// Compares the whole name, unlike the bedroom test, which looks for one character anywhere in it.
// A longer name for a kitchen or bathroom would be floored and furnished as a dry room.
bool isWet(const QString& name)
{
    return name == u"厨房" || name == u"卫生间";
}

// Furniture is placed in fractions of the room's rectangle, so it follows the stretch of the plan.
// A name that matches no branch, the balcony's among them, gets none. Line widths come from unit,
// so they scale with the picture. The pen is off again on return.
void drawFurniture(QPainter& p, const QString& name, const QRectF& r, double unit)
{
    const QPen line(QColor(120, 112, 100), std::max(1.0, unit * 0.18));
    p.setPen(line);
    p.setBrush(QColor(255, 255, 255, 150));
    // The shorter side sizes the round pieces, so they stay round and inside the room whatever its
    // shape.
    const double s = std::min(r.width(), r.height());
    if (name.contains(u'卧')) {
        // Both sides of the bed are limited twice, by the room and by the bed's own proportions.
        // In a room of 100 by 80 the width is min(55, 49.6) = 49.6, and the length min(49.6, 62) =
        // 49.6.
        const double bw = std::min(r.width() * 0.55, s * 0.62), bl = std::min(r.height() * 0.62, bw * 1.25);
        const QRectF bed(r.center().x() - bw / 2, r.top() + r.height() * 0.08, bw, bl);
        p.drawRect(bed);
        p.drawRect(QRectF(bed.left() + bw * 0.08, bed.top() + bl * 0.05, bw * 0.38, bl * 0.15));
        p.drawRect(QRectF(bed.right() - bw * 0.46, bed.top() + bl * 0.05, bw * 0.38, bl * 0.15));
    } else if (name == u"客厅") {
        const QRectF sofa(r.left() + r.width() * 0.1, r.bottom() - r.height() * 0.28, r.width() * 0.55,
                          r.height() * 0.14);
        p.drawRoundedRect(sofa, unit, unit);
        p.drawRect(QRectF(sofa.left() + sofa.width() * 0.25, sofa.top() - r.height() * 0.2, sofa.width() * 0.5,
                          r.height() * 0.11));
        p.drawRect(
            QRectF(r.right() - r.width() * 0.1, r.top() + r.height() * 0.2, r.width() * 0.05, r.height() * 0.45));
    } else if (name == u"餐厅") {
        const QPointF c = r.center();
        // The seats lie 0.24 of the shorter side from the centre with a radius of 0.07, so they
        // just touch the table's edge at 0.17.
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            p.drawEllipse(c + d * s * 0.24, s * 0.07, s * 0.07);
        p.drawEllipse(c, s * 0.17, s * 0.17);
    } else if (name == u"厨房") {
        const QRectF counter(r.left() + unit, r.top() + unit, r.width() - 2 * unit, s * 0.22);
        p.drawRect(counter);
        for (int i = 0; i < 2; ++i)
            p.drawEllipse(QPointF(counter.left() + counter.width() * (0.3 + 0.2 * i), counter.center().y()), s * 0.05,
                          s * 0.05);
    } else if (name == u"卫生间") {
        p.drawEllipse(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.12, s * 0.22, s * 0.3));
        p.drawRect(QRectF(r.right() - r.width() * 0.2 - s * 0.25, r.top() + r.height() * 0.1, s * 0.25, s * 0.18));
    } else if (name == u"书房") {
        p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.15, r.width() * 0.6, s * 0.2));
        p.drawEllipse(QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.15 + s * 0.35), s * 0.08, s * 0.08);
    }
    p.setPen(Qt::NoPen);
}

QImage drawFloorPlan(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::FloorPlan, number);
    // The plan states its layout and area, which the unit types shown with it take as theirs.
    const FloorPlan* spec = FloorPlans::numbered(number);
    // A number without a plan gives an empty sheet of the right size instead of an error, and
    // nothing below has to deal with a missing plan.
    if (!spec)
        return blankPicture(w, h, QColor(250, 248, 243));
    const std::vector<FloorPlanRoom>& parts = spec->parts();
    const double area = spec->area;
    // Margins, fonts and line widths are given in hundredths of the width, so the sheet looks
    // alike at other widths. With the 4:3 shape from heightFor the sheet is 75 units high.
    const double u = w / 100.0;  // one design unit
    QImage image = blankPicture(w, h, QColor(250, 248, 243));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QString title = spec->title();
    p.setPen(QColor(60, 60, 66));
    // The title starts at 5 units and may be 78 wide, so it ends by 83. The arrow's letter begins
    // at 88.
    p.setFont(fittingFont(title, 4.2 * u, w * 0.78, QFont::Bold));
    drawText(p, QRectF(5 * u, 1.5 * u, w * 0.8, 7 * u), Qt::AlignLeft | Qt::AlignVCenter, title);

    // North arrow.
    const QPointF north(w - 6 * u, 6.5 * u);
    p.setPen(QPen(QColor(90, 90, 96), std::max(1.0, 0.3 * u)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(north, 2.8 * u, 2.8 * u);
    p.setBrush(QColor(200, 60, 50));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({north + QPointF(0, -2.6 * u), north + QPointF(1.2 * u, 1.6 * u),
                             north + QPointF(0, 0.8 * u), north + QPointF(-1.2 * u, 1.6 * u)}));
    p.setPen(QColor(90, 90, 96));
    p.setFont(pictureFont(2.2 * u, QFont::Bold));
    drawText(p, QRectF(north.x() - 6 * u, north.y() - 1.5 * u, 3 * u, 3 * u), Qt::AlignCenter, QStringLiteral("N"));

    const double planWidth = w * random.uniform(0.7, 0.84);
    // On a 75-unit sheet the plan runs from 11 to 69: the title and arrow have the space above it,
    // the width line and its figure the 6 units below.
    const QRectF plan((w - planWidth) / 2, 11 * u, planWidth, h - 17 * u);
    const bool mirror = random.chance(50);
    const double warpX = random.uniform(-0.09, 0.09), warpY = random.uniform(-0.09, 0.09);
    // Turns a room's rectangle in plan shares (0 to 1 on each axis) into pixels. Since the same
    // share goes through the same warp for each room, two rooms with a common edge still share it
    // afterwards, and shares of 0 and 1 land on the plan's border, which the window search relies
    // on.
    auto place = [&](const QRectF& unit) {
        double x0 = warp(unit.left(), warpX), x1 = warp(unit.right(), warpX);
        if (mirror) {
            // Mirroring swaps the two sides as well as flipping them, which keeps the left one
            // smaller: 0.2 and 0.5 become 0.5 and 0.8. Otherwise the rectangle would get a
            // negative width.
            const double a = 1.0 - x1, b = 1.0 - x0;
            x0 = a;
            x1 = b;
        }
        const double y0 = warp(unit.top(), warpY), y1 = warp(unit.bottom(), warpY);
        return QRectF(plan.left() + x0 * plan.width(), plan.top() + y0 * plan.height(), (x1 - x0) * plan.width(),
                      (y1 - y0) * plan.height());
    };

    // The stated area is divided among the rooms without the balcony, so the balcony stays out of
    // this sum. It is taken from the unwarped shares, which means the random stretch does not
    // change the figures on the labels.
    double indoor = 0;
    for (const FloorPlanRoom& room : parts) {
        if (room.name != u"阳台")
            indoor += room.unit.width() * room.unit.height();
    }

    // Floors first, then every wall over them, then doors cut into the walls, then the labels.
    std::vector<QRectF> rects;
    // rects is filled in the order of parts. The loops below pair the two by index, so a room must
    // not be skipped here.
    for (const FloorPlanRoom& room : parts) {
        const QRectF r = place(room.unit);
        rects.push_back(r);
        QColor floor = room.name == u"阳台"                     ? QColor(226, 236, 222)
            : isWet(room.name)                                  ? QColor(222, 232, 238)
            : room.name.contains(u'卧') || room.name == u"书房" ? QColor(236, 218, 190)
                                                                : QColor(242, 230, 206);
        p.fillRect(r, floor);
        if (isWet(room.name)) {  // tiles
            p.setPen(QPen(floor.darker(110), 1));
            // Tiles have a lower limit in pixels, so that on a small picture the joints do not
            // merge into a solid area.
            const double tile = std::max(3.0, 2.4 * u);
            for (double x = r.left() + tile; x < r.right(); x += tile)
                p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
            for (double y = r.top() + tile; y < r.bottom(); y += tile)
                p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            p.setPen(Qt::NoPen);
        }
        drawFurniture(p, room.name, r, u);
    }
    const QColor wall(58, 58, 62);
    p.setBrush(Qt::NoBrush);
    // Walls wait until the last floor is filled, because a neighbour's floor would cover half the
    // thickness of a wall drawn earlier. A wall common to two rooms is simply drawn twice in the
    // same place.
    for (size_t i = 0; i < rects.size(); ++i) {
        const bool balcony = parts[i].name == u"阳台";
        p.setPen(QPen(wall, balcony ? std::max(1.0, 0.5 * u) : std::max(2.0, 1.1 * u), Qt::SolidLine, Qt::SquareCap));
        p.drawRect(rects[i]);
    }
    // Windows on the outside walls of rooms that touch the plan's edge.
    p.setPen(QPen(QColor(120, 170, 210), std::max(1.0, 0.35 * u)));
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        if (parts[i].name == u"阳台")
            continue;
        const double span = r.width() * 0.4;
        for (const double y : {r.top(), r.bottom()}) {
            const double edge = y == r.top() ? plan.top() : plan.bottom();
            // Stretching and scaling leave rounding errors, so a wall within one pixel of the
            // border counts as lying on it.
            if (std::abs(y - edge) < 1.0) {
                for (const double offset : {-0.3 * u, 0.3 * u})
                    p.drawLine(QPointF(r.center().x() - span / 2, y + offset),
                               QPointF(r.center().x() + span / 2, y + offset));
            }
        }
    }
    // A door for every room, on the wall nearest the plan's middle, swinging inwards.
    const QPointF middle = plan.center();
    for (auto& r : rects) {
        // A door is 6 units wide, or 42% of the room's shorter side if that is less. As it starts
        // 20% along the wall, it ends at 62% of that wall at the latest.
        const double door = std::min(6.0 * u, std::min(r.width(), r.height()) * 0.42);
        const double dx = middle.x() - r.center().x(), dy = middle.y() - r.center().y();
        QPointF hinge, open;
        QLineF gap;
        // The distance to the middle is measured in room sizes, not pixels. A room 20 wide and 60
        // high whose centre is 30 away on both axes gives 1.5 against 0.5, so the door goes into a
        // side wall. A room centred exactly on the middle falls to the other branch and gets its
        // door in the upper wall.
        if (std::abs(dx) / r.width() > std::abs(dy) / r.height()) {
            const double x = dx > 0 ? r.right() : r.left();
            const double y = r.top() + r.height() * 0.2;
            gap = QLineF(x, y, x, y + door);
            hinge = QPointF(x, y);
            // The open leaf is as long as the gap and points into the room: to the left from a
            // right-hand wall, to the right from a left-hand one.
            open = QPointF(x + (dx > 0 ? -door : door), y);
        } else {
            const double y = dy > 0 ? r.bottom() : r.top();
            const double x = r.left() + r.width() * 0.2;
            gap = QLineF(x, y, x + door, y);
            hinge = QPointF(x, y);
            open = QPointF(x, y + (dy > 0 ? -door : door));
        }
        // The opening is not cut but painted over in the paper's colour, a little wider than the
        // wall's 1.1 units so that no dark edge remains. Flat caps keep the stroke from growing
        // beyond the door's width.
        p.setPen(QPen(QColor(250, 248, 243), std::max(3.0, 1.4 * u), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(gap);
        p.setPen(QPen(QColor(110, 110, 116), std::max(1.0, 0.3 * u)));
        p.drawLine(QLineF(hinge, open));
        QPainterPath swing(open);
        // One quadratic curve stands in for the quarter circle. With the hinge at (0, 0), the open
        // end at (-6, 0) and the gap's end at (0, 6), its control point is the fourth corner, (-6,
        // 6).
        swing.quadTo(open + (gap.p2() - hinge), gap.p2());
        p.drawPath(swing);
    }

    // Labels with each room's share of the area.
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        const QString& name = parts[i].name;
        // With 100 square metres and an indoor sum of 0.8, a room of 0.4 by 0.5 has a share of
        // 0.25 and is labelled 25.0.
        const double share = parts[i].unit.width() * parts[i].unit.height() / indoor;
        const QString size = QStringLiteral("%1㎡").arg(area * share, 0, 'f', 1);
        const double fontSize = std::min(3.6 * u, r.height() * 0.28);
        p.setPen(QColor(40, 40, 44));
        p.setFont(fittingFont(name, fontSize, r.width() * 0.9, QFont::Bold));
        const QRectF labelBox(r.left(), r.center().y() - fontSize * 1.1, r.width(), fontSize * 1.3);
        drawText(p, labelBox, Qt::AlignCenter, name);
        // The balcony gets its name but no figure, because its share was left out of the indoor
        // sum and would not be part of the stated area.
        if (name != u"阳台" && r.height() > fontSize * 3) {
            p.setPen(QColor(110, 100, 90));
            p.setFont(fittingFont(size, fontSize * 0.72, r.width() * 0.9, QFont::Normal));
            drawText(p, QRectF(r.left(), labelBox.bottom(), r.width(), fontSize), Qt::AlignCenter, size);
        }
    }

    // The overall width under the plan, in millimetres as drawings give it.
    const double metres = std::sqrt(area / (plan.height() / plan.width()));
    p.setPen(QPen(QColor(130, 130, 136), std::max(1.0, 0.25 * u)));
    const double dimY = plan.bottom() + 3 * u;
    p.drawLine(QPointF(plan.left(), dimY), QPointF(plan.right(), dimY));
    p.drawLine(QPointF(plan.left(), dimY - u), QPointF(plan.left(), dimY + u));
    p.drawLine(QPointF(plan.right(), dimY - u), QPointF(plan.right(), dimY + u));
    p.setFont(pictureFont(2.2 * u));
    // The width in metres comes from treating the plan as a rectangle of the stated area: width
    // times height is the area, and the height is the width times the drawn ratio. An area of 100
    // and a ratio of 0.753 give 11.52. Multiplying by 10, rounding and multiplying by 100 prints
    // that as 11500, to the nearest 100 mm.
    drawText(p, QRectF(plan.left(), dimY - 0.2 * u, plan.width(), 3 * u), Qt::AlignHCenter | Qt::AlignTop,
             QString::number(static_cast<int>(std::lround(metres * 10)) * 100));
    p.end();
    return image;
}

// ---- Avatars and banners -----------------------------------------------------------------------

QImage drawAvatar(int number, int w, int h)
{
    static const QColor kColours[] = {
        QColor(231, 76, 60),  QColor(52, 152, 219), QColor(46, 174, 113), QColor(155, 89, 182), QColor(243, 156, 18),
        QColor(26, 188, 156), QColor(233, 99, 142), QColor(72, 101, 196), QColor(211, 84, 0),   QColor(96, 125, 139),
    };
    // Numbers count from 1 and the ten colours repeat, so avatar 12 has the colour of avatar 2.
    // The surname comes from avatarSurname, which other code can call to learn what the picture
    // shows without drawing it.
    const QColor colour = kColours[(number - 1) % std::size(kColours)];
    const QString surname = PictureSeed::avatarSurname(number);

    QImage image = blankPicture(w, h, QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The gradient's centre lies to the upper left of the middle, which makes the disc look lit
    // from there. The image has no alpha channel, so the corners outside the disc stay white.
    QRadialGradient disc(QPointF(w * 0.35, h * 0.3), w * 0.8);
    disc.setColorAt(0, colour.lighter(118));
    disc.setColorAt(1, colour.darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, w, h));
    p.setPen(QColor(255, 255, 255));
    p.setFont(pictureFont(w * 0.46, QFont::Bold));
    drawText(p, QRectF(0, -h * 0.02, w, h), Qt::AlignCenter, surname);
    p.end();
    return image;
}

QImage drawBanner(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::Banner, number);
    struct Theme {
        QColor from, to;
    };
    static const Theme kThemes[] = {
        {QColor(229, 57, 53), QColor(255, 152, 0)},   {QColor(30, 136, 229), QColor(38, 198, 218)},
        {QColor(142, 36, 170), QColor(236, 64, 122)}, {QColor(67, 160, 71), QColor(0, 172, 193)},
        {QColor(245, 124, 0), QColor(253, 216, 53)},  {QColor(40, 53, 147), QColor(66, 165, 245)},
    };
    static const char16_t* const kSlogans[][2] = {
        {u"新房团购节", u"精选楼盘 限时团购直降"},      {u"看房直通车", u"周末免费看房 一键预约"},
        {u"品质新房 安心之选", u"千套新房源 实时更新"}, {u"买房红包来袭", u"注册即领 购房红包"},
        {u"新盘开售 抢先登记", u"热门楼盘 开盘提醒"},   {u"楼盘分析师在线", u"一对一 专业购房咨询"},
    };
    // Themes and slogans step at different rates, so later numbers pair them differently.
    const auto& slogan = kSlogans[(number - 1) % std::size(kSlogans)];
    // The second term moves the pairing on by one after each full round of themes. Banners 1 to 6
    // use themes 0 to 5 in order; number 7 returns to the first slogan but gets (6 + 1) % 6, theme
    // 1.
    const Theme& theme = kThemes[((number - 1) + (number - 1) / std::size(kThemes)) % std::size(kThemes)];

    QImage image = blankPicture(w, h, theme.from);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, theme.from);
    background.setColorAt(1, theme.to);
    p.fillRect(QRectF(0, 0, w, h), background);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, static_cast<int>(random.between(18, 40))));
        const double r = h * random.uniform(0.2, 0.6);
        p.drawEllipse(QPointF(random.uniform(w * 0.45, w * 1.05), random.uniform(-h * 0.2, h * 1.1)), r, r);
    }
    // A light skyline along the bottom.
    SeedRandom skyline = random.derive(QStringLiteral("skyline"));
    drawSkyline(p, skyline, w, h, h * 0.3, QColor(255, 255, 255, 46));

    const double left = w * 0.07;
    const QString headline = QString::fromUtf16(slogan[0]);
    const QString subline = QString::fromUtf16(slogan[1]);
    const QFont big = fittingFont(headline, h * 0.2, w * 0.6, QFont::Black);
    p.setFont(big);
    p.setPen(QColor(0, 0, 0, 50));
    const QRectF headlineBox(left, h * 0.16, w * 0.7, h * 0.28);
    // The same text is drawn first in translucent black, slightly down and to the right, as a
    // shadow. The white headline has to follow, or the shadow would dull it.
    drawText(p, headlineBox.translated(h * 0.008, h * 0.012), Qt::AlignLeft | Qt::AlignVCenter, headline);
    p.setPen(QColor(255, 255, 255));
    drawText(p, headlineBox, Qt::AlignLeft | Qt::AlignVCenter, headline);
    p.setFont(fittingFont(subline, h * 0.085, w * 0.55, QFont::Medium));
    p.setPen(QColor(255, 255, 255, 235));
    drawText(p, QRectF(left, h * 0.46, w * 0.7, h * 0.13), Qt::AlignLeft | Qt::AlignVCenter, subline);

    const QRectF button(left, h * 0.66, w * 0.19, h * 0.13);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    // A corner radius of half the height gives the button fully round ends.
    p.drawRoundedRect(button, button.height() / 2, button.height() / 2);
    p.setPen(theme.from.darker(110));
    p.setFont(fittingFont(QStringLiteral("立即查看"), h * 0.065, button.width() * 0.8, QFont::Bold));
    drawText(p, button, Qt::AlignCenter, QStringLiteral("立即查看"));
    p.end();
    return image;
}

// ---- Article pictures --------------------------------------------------------------------------
// Shown as a list row's thumbnail, which crops the picture's sides: one motif in the middle third
// of the width, on a quiet background, and no text to be cut.

void drawHomeWithKey(QPainter& p, SeedRandom& random, double w, double h, const QColor& accent)
{
    // Parts are placed relative to the centre and sized as shares of s, so changing s scales the
    // whole motif and keeps it together. The roof reaches one pixel into the wall to avoid a seam.
    const double s = h * 0.62;  // the motif's height
    const QPointF c(w / 2, h * 0.52);
    const QRectF body(c.x() - s * 0.36, c.y() - s * 0.12, s * 0.72, s * 0.5);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(body);
    QPainterPath roof;
    roof.moveTo(body.left() - s * 0.1, body.top() + 1);
    roof.lineTo(c.x(), body.top() - s * 0.34);
    roof.lineTo(body.right() + s * 0.1, body.top() + 1);
    roof.closeSubpath();
    p.setBrush(accent);
    p.drawPath(roof);
    p.setBrush(accent.darker(115));
    p.drawRect(QRectF(c.x() - s * 0.07, body.bottom() - s * 0.26, s * 0.14, s * 0.26));  // the door
    p.setBrush(QColor(150, 200, 236));
    const double pane = s * 0.12;
    p.drawRect(QRectF(body.left() + s * 0.08, body.top() + s * 0.08, pane, pane));
    p.drawRect(QRectF(body.right() - s * 0.08 - pane, body.top() + s * 0.08, pane, pane));
    // The key, lying in front of the home's lower right corner.
    const QColor gold = QColor(242, 182, 50).lighter(static_cast<int>(random.between(95, 110)));
    // The key's ring is a gold disc with a smaller white one on top. The hole is painted, not cut,
    // so it shows white and not the house behind. The shaft comes after the white disc and starts
    // outside it, at 0.1 against a radius of 0.055.
    const QPointF ring(body.right() - s * 0.02, body.bottom() - s * 0.02);
    p.setBrush(gold);
    p.drawEllipse(ring, s * 0.13, s * 0.13);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(ring, s * 0.055, s * 0.055);
    p.setBrush(gold);
    p.drawRect(QRectF(ring.x() + s * 0.1, ring.y() - s * 0.03, s * 0.3, s * 0.06));
    p.drawRect(QRectF(ring.x() + s * 0.3, ring.y(), s * 0.05, s * 0.09));
    p.drawRect(QRectF(ring.x() + s * 0.37, ring.y(), s * 0.04, s * 0.07));
}

void drawRisingChart(QPainter& p, SeedRandom& random, double w, double h, const QColor& accent)
{
    const double s = h * 0.64;
    const QRectF area(w / 2 - s * 0.6, h * 0.5 - s * 0.45, s * 1.2, s * 0.9);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(area.adjusted(-s * 0.06, -s * 0.06, s * 0.06, s * 0.06), s * 0.05, s * 0.05);
    const int bars = 5;
    const double slot = area.width() / bars;
    std::vector<QPointF> tops;
    double level = random.uniform(0.25, 0.4);
    for (int i = 0; i < bars; ++i) {
        // Each bar is higher than the last by 6% to 16% of the area until the cap of 92%. The
        // starting level and four large steps can add up to 1.04, which would leave the card; the
        // cap also leaves room for the line, which runs 6% higher.
        const double barHeight = area.height() * std::min(0.92, level);
        const QRectF bar(area.left() + slot * i + slot * 0.2, area.bottom() - barHeight, slot * 0.6, barHeight);
        // The share of white falls from 0.45 for the first bar to 0.13 for the fifth, so the
        // colour grows stronger as the bars rise.
        p.setBrush(mix(accent, QColor(255, 255, 255), 0.45 - 0.08 * i));
        p.drawRect(bar);
        tops.emplace_back(bar.center().x(), bar.top() - area.height() * 0.06);
        level += random.uniform(0.06, 0.16);
    }
    QPen line(accent.darker(125), std::max(1.5, s * 0.03));
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(tops.data(), static_cast<int>(tops.size()));
    p.setPen(Qt::NoPen);
    p.setBrush(accent.darker(125));
    for (const QPointF& t : tops)
        p.drawEllipse(t, s * 0.03, s * 0.03);
}

void drawStampedDocument(QPainter& p, SeedRandom& random, double w, double h, const QColor& accent)
{
    const double s = h * 0.7;
    const QRectF page(w / 2 - s * 0.36, h / 2 - s * 0.5, s * 0.72, s);
    p.setBrush(QColor(0, 0, 0, 30));
    // The shadow is the page's own rectangle, shifted. It has to be painted before the page, which
    // then covers all but two edges of it.
    p.drawRect(page.translated(s * 0.025, s * 0.03));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(page);
    // Lines of text, as grey bars: a heading and a paragraph.
    p.setBrush(mix(accent, QColor(90, 90, 90), 0.5));
    p.drawRoundedRect(QRectF(page.left() + s * 0.14, page.top() + s * 0.1, s * 0.44, s * 0.05), s * 0.02, s * 0.02);
    p.setBrush(QColor(200, 204, 210));
    for (int i = 0; i < 6; ++i) {
        // The sixth line is cut short, as the last line of a paragraph usually is.
        const double length = i == 5 ? random.uniform(0.2, 0.35) : random.uniform(0.48, 0.56);
        p.drawRoundedRect(QRectF(page.left() + s * 0.08, page.top() + s * (0.24 + 0.09 * i), s * length, s * 0.035),
                          s * 0.015, s * 0.015);
    }
    // The seal: a red ring with a star.
    const QPointF seal(page.right() - s * 0.16, page.bottom() - s * 0.16);
    const QColor red(214, 48, 49, 215);
    p.setPen(QPen(red, std::max(1.5, s * 0.025)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(seal, s * 0.13, s * 0.13);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    QPainterPath star;
    constexpr double kPi = 3.14159265358979323846;
    // The star's ten corners are 36 degrees apart and alternate between the outer and the inner
    // radius. The walk starts at -90 degrees, which points up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0 ? 0.075 : 0.03) * s;
        const double a = -kPi / 2 + i * kPi / 5;
        const QPointF point(seal.x() + r * std::cos(a), seal.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.drawPath(star);
}

QImage drawArticle(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::Article, number);
    static const QColor kBackgrounds[][2] = {
        {QColor(232, 243, 252), QColor(204, 226, 246)},
        {QColor(238, 247, 236), QColor(208, 234, 206)},
        {QColor(252, 243, 230), QColor(246, 222, 194)},
        {QColor(242, 236, 250), QColor(220, 208, 240)},
    };
    static const QColor kAccents[] = {QColor(30, 136, 229), QColor(67, 160, 71), QColor(245, 124, 0),
                                      QColor(126, 87, 194)};
    // Numbers run topic by topic, kArticlesPerTopic to each, and the place within the topic picks
    // the colours. Background and accent tables have four entries each, so that constant must not
    // exceed 4 unless they grow too.
    const int variant = (number - 1) % PictureSeed::kArticlesPerTopic;
    // With four per topic, number 6 is variant 1 of topic 1, the chart. articlePath multiplies the
    // ArticleTopic value by the same constant, so the cases below have to stay in the order of
    // that enum.
    const int topic = ((number - 1) / PictureSeed::kArticlesPerTopic) % 3;
    QImage image = blankPicture(w, h, kBackgrounds[variant][0]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient background(0, 0, 0, h);
    background.setColorAt(0, kBackgrounds[variant][0]);
    background.setColorAt(1, kBackgrounds[variant][1]);
    p.fillRect(QRectF(0, 0, w, h), background);
    // Soft circles behind the motif, different in every picture.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(QColor(255, 255, 255, static_cast<int>(random.between(50, 110))));
        const double r = h * random.uniform(0.12, 0.3);
        p.drawEllipse(QPointF(random.uniform(0, w), random.uniform(0, h)), r, r);
    }
    const QColor accent = kAccents[variant];
    switch (topic) {
    case 0: drawHomeWithKey(p, random, w, h, accent); break;
    case 1: drawRisingChart(p, random, w, h, accent); break;
    default: drawStampedDocument(p, random, w, h, accent); break;
    }
    p.end();
    return image;
}

// ---- Show flats --------------------------------------------------------------------------------

// A furnished living room seen from its door: the back wall with a window, side walls, a wooden
// floor running towards the back, a sofa with a picture above it, a rug and a low table, a lamp
// and a plant. Colours and the side the window is on change from picture to picture.
QImage drawShowFlat(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::ShowFlat, number);
    static const QColor kWalls[] = {QColor(240, 234, 222), QColor(226, 232, 230), QColor(238, 226, 214),
                                    QColor(230, 228, 238), QColor(244, 240, 232)};
    static const QColor kSofas[] = {QColor(96, 112, 128), QColor(178, 150, 120), QColor(86, 120, 104),
                                    QColor(150, 84, 72),  QColor(200, 196, 188), QColor(62, 78, 110)};
    static const QColor kWoods[] = {QColor(190, 146, 100), QColor(160, 112, 74), QColor(212, 184, 148),
                                    QColor(130, 96, 70)};
    const QColor wall = kWalls[random.below(std::size(kWalls))];
    const QColor sofaColour = kSofas[random.below(std::size(kSofas))];
    const QColor wood = kWoods[random.below(std::size(kWoods))];
    const bool windowLeft = random.chance(50);

    QImage image = blankPicture(w, h, wall);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The room: a back wall and the planes from its corners to the picture's.
    const QRectF back(w * random.uniform(0.2, 0.26), h * random.uniform(0.1, 0.15), 0, 0);
    // back has no size and carries only the upper left corner. The right edge mirrors the left
    // one, so the room is symmetrical and the point the boards run towards lies in the middle of
    // the picture.
    const QRectF backWall(back.topLeft(), QPointF(w - back.left(), h * random.uniform(0.6, 0.66)));
    const QPointF vanish = backWall.center();
    // Ceiling, left wall and right wall are each a four-sided shape between two corners of the
    // picture and the matching two of the back wall. Their shades differ slightly, and that alone
    // makes the edges of the room visible.
    p.setBrush(wall.lighter(106));
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(w, 0), backWall.topRight(), backWall.topLeft()}));
    p.setBrush(wall.darker(108));
    p.drawPolygon(QPolygonF({QPointF(0, 0), backWall.topLeft(), backWall.bottomLeft(), QPointF(0, h)}));
    p.setBrush(wall.darker(112));
    p.drawPolygon(QPolygonF({QPointF(w, 0), backWall.topRight(), backWall.bottomRight(), QPointF(w, h)}));
    p.setBrush(wall);
    p.drawRect(backWall);

    // The floor, its boards running to the back.
    const QPolygonF floor({backWall.bottomLeft(), backWall.bottomRight(), QPointF(w, h), QPointF(0, h)});
    QLinearGradient boards(0, backWall.bottom(), 0, h);
    boards.setColorAt(0, wood.darker(112));
    boards.setColorAt(1, wood.lighter(108));
    p.setBrush(boards);
    p.drawPolygon(floor);
    p.save();
    QPainterPath floorArea;
    floorArea.addPolygon(floor);
    // The outer boards leave the floor's shape on their way to the front, so they are clipped to
    // it. The restore after the loop removes the clip and switches the pen off again for the
    // furniture.
    p.setClipPath(floorArea);
    p.setPen(QPen(wood.darker(130), std::max(1.0, w / 400.0)));
    // The lines are a fourteenth of the wall apart, so the seventh to each side starts in a corner
    // and the eighth just beyond it.
    for (int i = -8; i <= 8; ++i) {
        const double x = backWall.center().x() + i * backWall.width() / 14;
        const QPointF at(x, backWall.bottom());
        // Extends the line from the vanishing point through the foot of the wall to the picture's
        // lower edge. With that point at 35, the wall's foot at 60 and a height of 100, the factor
        // is 40 / 25 = 1.6, and 60 + 25 * 1.6 is 100.
        const QPointF towards = at + (at - vanish) * ((h - backWall.bottom()) / (backWall.bottom() - vanish.y()));
        p.drawLine(at, towards);
    }
    p.restore();
    // Skirting along the back wall.
    p.setBrush(wall.darker(125));
    p.drawRect(QRectF(backWall.left(), backWall.bottom() - h * 0.015, backWall.width(), h * 0.015));

    // A tall window with the sky behind it and curtains at its sides.
    const double windowWidth = backWall.width() * 0.3;
    const double windowX = windowLeft ? backWall.left() + backWall.width() * 0.06
                                      : backWall.right() - backWall.width() * 0.06 - windowWidth;
    const QRectF window(windowX, backWall.top() + backWall.height() * 0.1, windowWidth, backWall.height() * 0.62);
    QLinearGradient sky(0, window.top(), 0, window.bottom());
    sky.setColorAt(0, QColor(120, 180, 232));
    sky.setColorAt(1, QColor(214, 236, 250));
    p.setBrush(sky);
    p.drawRect(window);
    p.save();
    // The clip is set before the translation, while window is still in picture coordinates. Moving
    // the origin afterwards lets drawSkyline work from 0, and the clip hides the blocks it starts
    // left of 0 or ends past the width.
    p.setClipRect(window);
    p.translate(window.topLeft());
    drawSkyline(p, random, window.width(), window.height(), window.height() * 0.35, QColor(170, 190, 210));
    p.restore();
    p.setBrush(QColor(250, 250, 248));
    const double bar = std::max(1.5, w / 240.0);
    // Frame and middle bar come after the view, so they cover its edges.
    p.drawRect(QRectF(window.left() - bar, window.top() - bar, window.width() + 2 * bar, bar * 2));
    p.drawRect(QRectF(window.left() - bar, window.bottom() - bar, window.width() + 2 * bar, bar * 2));
    p.drawRect(QRectF(window.center().x() - bar / 2, window.top(), bar, window.height()));
    const QColor curtain = mix(sofaColour, QColor(250, 246, 238), 0.65);
    p.setBrush(curtain);
    p.drawRect(
        QRectF(window.left() - windowWidth * 0.16, window.top() - bar, windowWidth * 0.16, window.height() + h * 0.04));
    p.drawRect(QRectF(window.right(), window.top() - bar, windowWidth * 0.16, window.height() + h * 0.04));

    // A sofa against the back wall, on the side away from the window, with a picture above it.
    const double sofaWidth = backWall.width() * 0.5;
    // On the wall's width the window with its curtain ends at 40.8% (6 + 30 + 4.8), and the sofa's
    // seat begins at about 43.5% from the same side, so the two do not overlap. Widening either
    // one uses up this gap.
    const double sofaX =
        windowLeft ? backWall.right() - backWall.width() * 0.05 - sofaWidth : backWall.left() + backWall.width() * 0.05;
    // This is the line the sofa stands on. Sofa, arms, cushions and lamp measure upwards from it,
    // and the rug starts a little below it, so moving it moves the whole group.
    const double seat = backWall.bottom() - h * 0.02;
    const QRectF sofaBack(sofaX, seat - h * 0.2, sofaWidth, h * 0.12);
    const QRectF sofaSeat(sofaX - sofaWidth * 0.03, seat - h * 0.09, sofaWidth * 1.06, h * 0.1);
    const QRectF frame(sofaX + sofaWidth * 0.2, backWall.top() + backWall.height() * 0.14, sofaWidth * 0.6,
                       backWall.height() * 0.3);
    p.setBrush(QColor(70, 60, 50));
    p.drawRect(frame);
    QLinearGradient art(frame.topLeft(), frame.bottomRight());
    art.setColorAt(0, QColor::fromHsv(static_cast<int>(random.between(0, 359)), 90, 230));
    art.setColorAt(1, QColor::fromHsv(static_cast<int>(random.between(0, 359)), 120, 190));
    p.setBrush(art);
    p.drawRect(frame.adjusted(w * 0.006, w * 0.006, -w * 0.006, -w * 0.006));
    p.setBrush(sofaColour.darker(110));
    p.drawRoundedRect(sofaBack, h * 0.02, h * 0.02);
    p.setBrush(sofaColour);
    p.drawRoundedRect(sofaSeat, h * 0.02, h * 0.02);
    // The right-hand arm starts one arm's width before the seat's end, so both arms are flush with
    // the seat's outer edges.
    for (const double side : {sofaSeat.left(), sofaSeat.right() - sofaWidth * 0.08}) {
        p.setBrush(sofaColour.darker(118));
        p.drawRoundedRect(QRectF(side, seat - h * 0.14, sofaWidth * 0.08, h * 0.14), h * 0.015, h * 0.015);
    }
    for (int c = 0; c < 2; ++c) {
        p.setBrush(c == 0 ? curtain.darker(105) : QColor(246, 240, 226));
        const double cx = sofaX + sofaWidth * (c == 0 ? 0.18 : 0.64);
        p.drawRoundedRect(QRectF(cx, seat - h * 0.17, sofaWidth * 0.18, h * 0.09), h * 0.015, h * 0.015);
    }

    // A rug and a low table in front of the sofa.
    const double rugTop = seat + h * 0.04;
    const double rugDepth = (h - rugTop) * 0.6;
    const double rugInset = sofaWidth * 0.1;
    p.setBrush(mix(curtain, QColor(255, 255, 255), 0.3));
    // The front edge sticks out three insets on each side against one at the back, which makes the
    // rug seem to lie flat and come towards the viewer.
    p.drawPolygon(QPolygonF({QPointF(sofaX - rugInset, rugTop), QPointF(sofaX + sofaWidth + rugInset, rugTop),
                             QPointF(sofaX + sofaWidth + rugInset * 3, rugTop + rugDepth),
                             QPointF(sofaX - rugInset * 3, rugTop + rugDepth)}));
    const QRectF tableTop(sofaX + sofaWidth * 0.2, rugTop + rugDepth * 0.3, sofaWidth * 0.6, rugDepth * 0.22);
    p.setBrush(wood.darker(140));
    // The legs are drawn before the table top, which then covers their upper ends.
    p.drawRect(
        QRectF(tableTop.left() + tableTop.width() * 0.06, tableTop.bottom(), tableTop.width() * 0.05, rugDepth * 0.2));
    p.drawRect(
        QRectF(tableTop.right() - tableTop.width() * 0.11, tableTop.bottom(), tableTop.width() * 0.05, rugDepth * 0.2));
    p.setBrush(wood.lighter(115));
    p.drawRoundedRect(tableTop, h * 0.01, h * 0.01);
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QPointF(tableTop.center().x() + tableTop.width() * 0.2, tableTop.center().y()),
                  tableTop.width() * 0.06, tableTop.height() * 0.25);

    // A floor lamp beside the sofa, a plant under the window and a light on the ceiling.
    const double lampX = windowLeft ? sofaX + sofaWidth + sofaWidth * 0.1 : sofaX - sofaWidth * 0.1;
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(QRectF(lampX - w * 0.003, seat - h * 0.3, w * 0.006, h * 0.3));
    p.drawEllipse(QPointF(lampX, seat), w * 0.025, h * 0.008);
    p.setBrush(QColor(252, 236, 196));
    p.drawPolygon(
        QPolygonF({QPointF(lampX - w * 0.03, seat - h * 0.27), QPointF(lampX + w * 0.03, seat - h * 0.27),
                   QPointF(lampX + w * 0.018, seat - h * 0.35), QPointF(lampX - w * 0.018, seat - h * 0.35)}));
    // pot is the middle of the pot's base. The negative heights below go upwards from it, and the
    // leaves, 10% to 20% of the picture's height higher, come last and hang over the rim.
    const QPointF pot(window.center().x(), backWall.bottom() + h * 0.04);
    p.setBrush(QColor(196, 112, 80));
    p.drawPolygon(QPolygonF({pot + QPointF(-w * 0.025, -h * 0.07), pot + QPointF(w * 0.025, -h * 0.07),
                             pot + QPointF(w * 0.018, 0), pot + QPointF(-w * 0.018, 0)}));
    for (int leaf = 0; leaf < 7; ++leaf) {
        p.setBrush(QColor(64, 128, 72).lighter(static_cast<int>(random.between(90, 130))));
        const QPointF at = pot + QPointF(random.uniform(-w * 0.035, w * 0.035), -h * random.uniform(0.1, 0.2));
        p.drawEllipse(at, w * 0.018, h * 0.04);
    }
    p.setBrush(QColor(255, 250, 230));
    p.drawEllipse(QPointF(w / 2.0, backWall.top() * 0.55), w * 0.06, backWall.top() * 0.18);
    p.end();
    return image;
}

// ---- Transport maps -----------------------------------------------------------------------------

// The streets around a project as a plain map: blocks between white streets and a main road, a
// park and a river, two metro lines in their colours with their stations (white discs, the shared
// one larger), and the project's red pin a short walk from a station.
QImage drawTransportMap(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::TransportMap, number);
    const double u = w / 100.0;
    QImage image = blankPicture(w, h, QColor(242, 239, 233));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // A park and a river under the streets.
    p.setBrush(QColor(200, 228, 190));
    const QRectF park(random.uniform(0.05, 0.6) * w, random.uniform(0.05, 0.55) * h, w * random.uniform(0.16, 0.26),
                      h * random.uniform(0.18, 0.3));
    p.drawRoundedRect(park, u * 2, u * 2);
    QPainterPath river;
    const double riverY = h * random.uniform(0.6, 0.85);
    // River, metro lines and the like begin and end one unit outside the picture, so their cut
    // ends are not seen. The river's first control point lies above its start and the second
    // below, which gives it an S-bend.
    river.moveTo(-u, riverY);
    river.cubicTo(w * 0.3, riverY - h * random.uniform(0.1, 0.25), w * 0.6, riverY + h * random.uniform(0.05, 0.2),
                  w + u, riverY - h * random.uniform(0, 0.15));
    p.strokePath(river, QPen(QColor(170, 208, 236), u * 4, Qt::SolidLine, Qt::FlatCap));

    // Streets: a grid with a little play in it, and a main road across.
    QPen street(QColor(255, 255, 255), u * 1.1, Qt::SolidLine, Qt::FlatCap);
    p.setPen(street);
    // Each street's far end is shifted by up to 2 units, so the streets are not quite parallel.
    // The step is 12 units or more, which ends the loop and keeps blocks between the streets.
    for (double x = random.uniform(4, 10) * u; x < w; x += random.uniform(12, 18) * u)
        p.drawLine(QPointF(x, 0), QPointF(x + random.uniform(-2, 2) * u, h));
    for (double y = random.uniform(4, 10) * u; y < h; y += random.uniform(11, 16) * u)
        p.drawLine(QPointF(0, y), QPointF(w, y + random.uniform(-2, 2) * u));
    const QPointF roadFrom(0, h * random.uniform(0.1, 0.5)), roadTo(w, h * random.uniform(0.4, 0.9));
    p.setPen(QPen(QColor(246, 206, 120), u * 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(roadFrom, roadTo);
    p.setPen(QPen(QColor(236, 180, 80), u * 0.25));
    p.drawLine(roadFrom, roadTo);

    // Two metro lines through one interchange, each a bent polyline from edge to edge.
    static const QColor kLines[] = {QColor(220, 50, 47),  QColor(38, 110, 200), QColor(40, 160, 80),
                                    QColor(236, 140, 20), QColor(140, 70, 170), QColor(0, 160, 170)};
    const auto firstColour = random.below(std::size(kLines));
    // Adding 1 plus a value from 0 to 4 moves on by one to five places among six colours, so the
    // second line cannot get the first one's colour. From 4 with a drawn 3: (4 + 1 + 3) % 6 = 2.
    const auto secondColour = (firstColour + 1 + random.below(std::size(kLines) - 1)) % std::size(kLines);
    const QPointF hub(w * random.uniform(0.35, 0.65), h * random.uniform(0.35, 0.6));
    // Both lines are five points with hub as the middle one, which makes them meet exactly. The
    // neighbours before it share its y here and its x in the other line, so one arrives level and
    // the other straight down.
    const QPolygonF across({QPointF(-u, h * random.uniform(0.2, 0.8)), QPointF(hub.x() - w * 0.2, hub.y()), hub,
                            QPointF(hub.x() + w * 0.22, hub.y() + h * random.uniform(-0.15, 0.15)),
                            QPointF(w + u, h * random.uniform(0.2, 0.8))});
    const QPolygonF down({QPointF(w * random.uniform(0.2, 0.8), -u), QPointF(hub.x(), hub.y() - h * 0.25), hub,
                          QPointF(hub.x() + w * random.uniform(-0.15, 0.15), hub.y() + h * 0.3),
                          QPointF(w * random.uniform(0.2, 0.8), h + u)});
    // Both lines are drawn before a station is. In a single loop the second line could run over
    // the first one's stations.
    for (const auto& [line, colour] : {std::pair{across, kLines[firstColour]}, std::pair{down, kLines[secondColour]}}) {
        QPen pen(colour, u * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
    }
    // Stations: every inner bend, the interchange larger.
    for (const auto& [line, colour] : {std::pair{across, kLines[firstColour]}, std::pair{down, kLines[secondColour]}}) {
        p.setPen(QPen(colour, u * 0.6));
        p.setBrush(QColor(255, 255, 255));
        // Leaves out the first and last point, which lie outside the picture, and the hub, which
        // gets a larger sign of its own after both lines.
        for (int i = 1; i + 1 < line.size(); ++i) {
            if (line[i] != hub)
                p.drawEllipse(line[i], u * 1.5, u * 1.5);
        }
    }
    p.setPen(QPen(QColor(50, 50, 56), u * 0.7));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(hub, u * 2.6, u * 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 56));
    p.drawEllipse(hub, u * 0.9, u * 0.9);

    // The project's pin a short walk from the interchange, with the walk dotted.
    const double angle = random.uniform(0, 2 * M_PI);
    // The distances differ per axis to suit the picture's shape. The hub lies at 35% to 65% of the
    // width and 35% to 60% of the height, so the pin's tip stays within 19% to 81% and 15% to 80%.
    // At 3:2 the pin is about 12% of the height tall and still fits.
    const QPointF pin = hub + QPointF(std::cos(angle) * w * 0.16, std::sin(angle) * h * 0.2);
    p.setPen(QPen(QColor(90, 90, 96), u * 0.5, Qt::DotLine, Qt::RoundCap));
    p.drawLine(hub, pin);
    p.setPen(Qt::NoPen);
    QPainterPath drop;
    const double r = u * 2.4;
    // The outline starts at the tip, which marks the place. The first curve ends at the left end
    // of the circle around (0, -2.4r), exactly where the arc begins, so no stray line joins them.
    // A sweep of -180 degrees goes over the top to the right side, and the last curve returns to
    // the tip.
    drop.moveTo(pin);
    drop.cubicTo(pin + QPointF(-r * 0.4, -r * 1.2), pin + QPointF(-r * 1.1, -r * 1.6), pin + QPointF(-r, -r * 2.4));
    drop.arcTo(QRectF(pin.x() - r, pin.y() - r * 3.4, 2 * r, 2 * r), 180, -180);
    drop.cubicTo(pin + QPointF(r * 1.1, -r * 1.6), pin + QPointF(r * 0.4, -r * 1.2), pin);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(pin, r * 0.6, r * 0.2);
    p.setBrush(QColor(226, 60, 50));
    p.drawPath(drop);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(pin + QPointF(0, -r * 2.4), r * 0.4, r * 0.4);

    // North at the top right.
    const QPointF north(w - 6 * u, 7 * u);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(north, 3.2 * u, 3.2 * u);
    p.setBrush(QColor(70, 70, 76));
    p.drawPolygon(QPolygonF({north + QPointF(0, -2.6 * u), north + QPointF(1.3 * u, 1.8 * u),
                             north + QPointF(0, 0.9 * u), north + QPointF(-1.3 * u, 1.8 * u)}));
    p.end();
    return image;
}

// ---- Pre-sale licences ---------------------------------------------------------------------------

// A pre-sale licence as a scan of the certificate: a cream sheet in a red frame with its title, its
// number and the lines of the entries, and the issuer's red seal over the corner.
QImage drawLicence(int number, int w, int h)
{
    SeedRandom random = randomFor(PictureKind::Licence, number);
    const QColor paper(250, 245, 228);
    const QColor red(196, 32, 36);
    const QColor ink(58, 52, 48);
    QImage image = blankPicture(w, h, paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient aged(QPointF(w * 0.5, h * 0.45), w * 0.7);
    aged.setColorAt(0, paper);
    aged.setColorAt(1, paper.darker(108));
    p.fillRect(QRectF(0, 0, w, h), aged);

    // The frame: a broad line and a fine one inside it.
    const double u = h / 100.0;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(red, 1.6 * u));
    p.drawRect(QRectF(3 * u, 3 * u, w - 6 * u, h - 6 * u));
    p.setPen(QPen(red, 0.5 * u));
    p.drawRect(QRectF(5.5 * u, 5.5 * u, w - 11 * u, h - 11 * u));

    const QString title = QStringLiteral("商品房预售许可证");
    p.setPen(red);
    p.setFont(fittingFont(title, 11 * u, w * 0.6, QFont::Black));
    drawText(p, QRectF(0, 10 * u, w, 14 * u), Qt::AlignHCenter | Qt::AlignVCenter, title);
    // The number is padded with zeros to four digits, so 57 is printed as 0057.
    const QString code = QStringLiteral("预售证第%1号").arg(random.between(1, 9999), 4, 10, QLatin1Char('0'));
    p.setPen(ink);
    p.setFont(pictureFont(5 * u));
    drawText(p, QRectF(0, 25 * u, w, 7 * u), Qt::AlignHCenter | Qt::AlignVCenter, code);

    // The entries: a caption and a line with the handwritten entry as strokes of ink.
    static const char16_t* const kCaptions[] = {u"项目名称", u"坐落位置", u"预售范围", u"预售面积", u"发证机关"};
    const double left = w * 0.1;
    const double lineLeft = left + 24 * u;
    const double lineRight = w * 0.9;
    double y = 37 * u;
    p.setFont(pictureFont(4.6 * u, QFont::Medium));
    for (const char16_t* caption : kCaptions) {
        p.setPen(ink);
        drawText(p, QRectF(left, y, 22 * u, 8 * u), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(caption));
        p.setPen(QPen(ink.lighter(160), 0.3 * u));
        p.drawLine(QPointF(lineLeft, y + 7 * u), QPointF(lineRight, y + 7 * u));
        p.setPen(QPen(QColor(40, 48, 92, 200), 0.8 * u, Qt::SolidLine, Qt::RoundCap));
        double x = lineLeft + 2 * u;
        // The writing stops at 45% to 85% of the line. The last stroke may begin just before that
        // and run up to 4.5 units on, which still ends on the line, as the line is 136 units long.
        const double end = lineLeft + (lineRight - lineLeft) * random.uniform(0.45, 0.85);
        while (x < end) {
            const double stroke = random.uniform(1.5, 4.5) * u;
            p.drawLine(QPointF(x, y + random.uniform(2.5, 4.5) * u),
                       QPointF(x + stroke, y + random.uniform(2.5, 4.5) * u));
            x += stroke + random.uniform(0.8, 2.0) * u;
        }
        // Five rows start at 37, 47.5, 58, 68.5 and 79 units. The last ends at 87, inside the fine
        // frame at 94.5; a sixth would cross it.
        y += 10.5 * u;
    }

    // The seal: a red ring with a star, pressed a little askew over the lower right corner.
    const QPointF centre(w * random.uniform(0.74, 0.8), h * random.uniform(0.68, 0.74));
    const double r = 16 * u;
    p.save();
    // The origin moves to the seal's centre first and is turned after that, so ring, star and text
    // turn together about that point. Turned first, the seal would swing round the picture's
    // corner instead.
    p.translate(centre);
    p.rotate(random.uniform(-14, 14));
    QColor seal = red;
    // A seal that is not fully opaque lets the lines and ink beneath it show through, like a real
    // stamp.
    seal.setAlpha(185);
    p.setPen(QPen(seal, 1.4 * u));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(seal, 0.4 * u));
    p.drawEllipse(QPointF(0, 0), r * 0.86, r * 0.86);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double radius = (i % 2 == 0 ? 0.34 : 0.14) * r;
        // The star sits 0.12 of the radius above the centre to make room for the text, which lies
        // between 0.3 and 0.6 below it.
        star << QPointF(radius * std::cos(a), radius * std::sin(a) - 0.12 * r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(seal);
    p.drawPolygon(star);
    p.setPen(seal);
    p.setFont(pictureFont(3.6 * u, QFont::Bold));
    drawText(p, QRectF(-r, 0.3 * r, 2 * r, 0.3 * r), Qt::AlignHCenter | Qt::AlignVCenter,
             QStringLiteral("预售许可专用章"));
    p.restore();
    p.end();
    return image;
}

// Runs on several worker threads at once, so a failure is noted in the shared list under the lock
// instead of being thrown. QSaveFile writes to a temporary file, and commit gives it the final
// name, so an interrupted run leaves no half-written picture there. generate depends on this, as
// it takes an existing name for a finished picture.
void writeJpeg(const QImage& image, const QString& file, QStringList* failures, QMutex* lock)
{
    QSaveFile out(file);
    QImageWriter writer(&out, "jpg");
    writer.setQuality(86);
    if (!out.open(QIODevice::WriteOnly) || !writer.write(image) || !out.commit()) {
        QMutexLocker guard(lock);
        failures->append(file);
    }
}

}  // namespace

PictureSeed::PictureSeed(QString dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

QString PictureSeed::folderIn(const QString& dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("pictures"));
}

// The name serves three purposes: part of the address, the folder on disk and part of the seed in
// randomFor. Changing one moves the files and also alters what is drawn.
QString PictureSeed::folderName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Building: return QStringLiteral("house");
    case PictureKind::FloorPlan: return QStringLiteral("housetype");
    case PictureKind::Avatar: return QStringLiteral("avatar");
    case PictureKind::Banner: return QStringLiteral("banner");
    case PictureKind::Article: return QStringLiteral("article");
    case PictureKind::ShowFlat: return QStringLiteral("showflat");
    case PictureKind::TransportMap: return QStringLiteral("trafficmap");
    case PictureKind::Licence: return QStringLiteral("licence");
    }
    return QString();
}

// Numbers run from 1 to this count. pathFor and companion divide by it, so it must not be 0 for a
// kind in use. The floor plans follow the list in FloorPlans, and the articles are three topics'
// worth.
int PictureSeed::count(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Building: return 24;
    case PictureKind::FloorPlan: return static_cast<int>(FloorPlans::all().size());
    case PictureKind::Avatar: return 12;
    case PictureKind::Banner: return 6;
    case PictureKind::Article: return 3 * kArticlesPerTopic;
    case PictureKind::ShowFlat: return 8;
    case PictureKind::TransportMap: return 8;
    case PictureKind::Licence: return 8;
    }
    return 0;
}

// The widths must stay in rising order: generate draws at the width of the last entry and scales
// down to the others.
std::array<PictureSeed::Variant, 4> PictureSeed::variants(PictureKind kind)
{
    if (kind == PictureKind::Avatar)
        return {{{u"_tiny", 120}, {u"_small", 240}, {u"_medium", 360}, {u"_large", 600}}};
    return {{{u"_tiny", 160}, {u"_small", 320}, {u"_medium", 480}, {u"_large", 800}}};
}

// The divisions drop the remainder, so sizes of one kind can differ slightly in shape: a banner is
// 425 high at 800 and 85 at 160, an article picture 654 and 130. The product comes first in each
// formula; dividing first would lose much more.
int PictureSeed::heightFor(PictureKind kind, int width)
{
    switch (kind) {
    case PictureKind::Building:
    case PictureKind::ShowFlat:
    case PictureKind::TransportMap: return width * 2 / 3;
    case PictureKind::FloorPlan: return width * 3 / 4;
    case PictureKind::Avatar: return width;
    case PictureKind::Banner: return width * 17 / 32;
    case PictureKind::Article: return width * 9 / 11;
    case PictureKind::Licence: return width / 2;
    }
    return width;
}

// Three kinds repeat the folder in the file's name, as in showflat-3, while the others use the
// bare number. path and fileName both come through here, so the rule has one home.
QString PictureSeed::stem(PictureKind kind, int number)
{
    switch (kind) {
    case PictureKind::ShowFlat:
    case PictureKind::TransportMap:
    case PictureKind::Licence: return folderName(kind) + u'-' + QString::number(number);
    default: return QString::number(number);
    }
}

// Building 3 gives /upload/house/3.jpg. The address carries no size suffix, while each file that
// generate writes has one, as in upload/house/3_small.jpg.
QString PictureSeed::path(PictureKind kind, int number)
{
    return QStringLiteral("/upload/%1/%2.jpg").arg(folderName(kind), stem(kind, number));
}

QChar PictureSeed::avatarSurname(int number)
{
    static const char16_t kSurnames[] =
        u"王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕";
    // A fresh generator is made on each call, so the answer depends on the number alone, however
    // often and in whatever order it is asked for. The array's closing zero is left out of the
    // choice by the - 1.
    SeedRandom random = randomFor(PictureKind::Avatar, number);
    return QChar(kSurnames[random.below(std::size(kSurnames) - 1)]);
}

QString PictureSeed::pathFor(PictureKind kind, qint64 objectId)
{
    // Unsigned arithmetic: every id, the extremes included, lands on a picture.
    const auto n = static_cast<quint64>(count(kind));
    // With 24 buildings, ids 1 to 24 map to themselves and 25 starts again at 1. Id 0 wraps to the
    // largest 64-bit value, whose remainder is 15, and so gets picture 16.
    const quint64 index = (static_cast<quint64>(objectId) - 1) % n;
    return path(kind, static_cast<int>(index) + 1);
}

QString PictureSeed::articlePath(ArticleTopic topic, qint64 objectId)
{
    // The id is not reduced by one here, so ids that divide evenly get the topic's first picture.
    // With four per topic, topic 1 and id 6 give 4 + 2 + 1 = 7.
    const auto index = static_cast<int>(static_cast<quint64>(objectId) % kArticlesPerTopic);
    return path(PictureKind::Article, static_cast<int>(topic) * kArticlesPerTopic + index + 1);
}

// Gives the next picture of the same kind, going from the last back to the first: building 24
// leads to 1. An article's companion stays within its topic, since the next number could show a
// different motif. With four per topic, 5 leads to 6 and 8 back to 5.
int PictureSeed::companion(PictureKind kind, int number)
{
    if (kind == PictureKind::Article) {
        const int first = (number - 1) / kArticlesPerTopic * kArticlesPerTopic;
        return first + (number - first) % kArticlesPerTopic + 1;
    }
    return number % count(kind) + 1;
}

// The height always follows from the kind. The same number at another width is not just a scaled
// copy: limits in pixels, such as the lowest floor height in drawTower, can change how many random
// values are taken. That is why generate draws once and scales.
QImage PictureSeed::draw(PictureKind kind, int number, int width)
{
    const int height = heightFor(kind, width);
    switch (kind) {
    case PictureKind::Building: return drawBuilding(number, width, height);
    case PictureKind::FloorPlan: return drawFloorPlan(number, width, height);
    case PictureKind::Avatar: return drawAvatar(number, width, height);
    case PictureKind::Banner: return drawBanner(number, width, height);
    case PictureKind::Article: return drawArticle(number, width, height);
    case PictureKind::ShowFlat: return drawShowFlat(number, width, height);
    case PictureKind::TransportMap: return drawTransportMap(number, width, height);
    case PictureKind::Licence: return drawLicence(number, width, height);
    }
    return QImage();
}

// The name is relative, with no leading slash, because QDir::filePath returns an absolute path
// unchanged and would then ignore the folder.
QString PictureSeed::fileName(PictureKind kind, int number, QStringView suffix)
{
    return QStringLiteral("upload/%1/%2%3.jpg").arg(folderName(kind), stem(kind, number), suffix);
}

// Covers the numbers from first to first + count - 1 and can be repeated: pictures whose files are
// all there are not drawn again. It returns after the last file is written, and throws if a folder
// or file could not be made.
void PictureSeed::generate(const QString& picturesFolder, PictureKind kind, int first, int count)
{
    const QString folder = QDir(picturesFolder).filePath(QStringLiteral("upload/") + folderName(kind));
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    std::vector<int> numbers;
    for (int n = first; n < first + count; ++n) {
        for (const Variant& variant : variants(kind)) {
            if (!QFileInfo::exists(QDir(picturesFolder).filePath(fileName(kind, n, variant.suffix)))) {
                // One missing size is enough to redraw the picture and write all its sizes anew.
                // The break lists a number once; listed twice, it could be drawn by two threads
                // writing the same files.
                numbers.push_back(n);
                break;
            }
        }
    }
    // The workers share these two by reference. That works because blockingMap does not return
    // before the last one has finished.
    QStringList failures;
    QMutex lock;
    // Each picture is drawn once at its largest size; the smaller ones are scaled from it, so
    // the four sizes show the same thing.
    QtConcurrent::blockingMap(numbers, [&](int number) {
        const auto sizes = variants(kind);
        const QImage large = draw(kind, number, sizes.back().width);
        for (const Variant& variant : sizes) {
            // The largest size is used as drawn. The others get the exact height from heightFor,
            // with the aspect ratio ignored, because its rounding makes the shapes differ by a
            // fraction of a pixel.
            const QImage image = variant.width == large.width()
                ? large
                : large.scaled(variant.width, heightFor(kind, variant.width), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation);
            writeJpeg(image, QDir(picturesFolder).filePath(fileName(kind, number, variant.suffix)), &failures, &lock);
        }
    });
    // Reported from the calling thread once each picture has been tried, so the message names all
    // files that failed and not just the first.
    if (!failures.isEmpty())
        throw std::runtime_error("cannot write " + failures.join(QStringLiteral(", ")).toStdString());
}

// An empty result means that no shared folder can be had, because there is no application object,
// the binary's path is not a file, or the place beside it cannot be written. It is not an error:
// seed then draws into the data folder.
QString PictureSeed::drawnPicturesFolder()
{
    // Beside the server binary, per build of it: any change to the drawing rebuilds the binary.
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo binary(QCoreApplication::applicationFilePath());
    if (!binary.isFile())
        return QString();
    const QString root = binary.absolutePath() + QStringLiteral("/quvan-server-pictures");
    // The binary's size and time of change name the folder, so a rebuilt server does not find the
    // old pictures, while restarts of the same build do.
    const QString stamp = QStringLiteral("%1-%2").arg(binary.size()).arg(binary.lastModified().toMSecsSinceEpoch());
    QString folder = root + u'/' + stamp;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return QString();
    // Drawings of earlier builds go after a while (a server of one may still be copying them).
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Lists folders only, so the lock files, which lie next to them, are left alone. A folder goes
    // when it belongs to another build and was last changed more than an hour ago.
    for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() != stamp && entry.lastModified() < old)
            QDir(entry.filePath()).removeRecursively();
    }
    return folder;
}

namespace {

// A drawn picture into a data folder: a second name for the same file where the file system allows
// (nothing writes to a picture once it is drawn, and a link costs no copy), a copy elsewhere.
bool linkOrCopy(const QString& from, const QString& to)
{
    // link returns 0 on success and fails, for example, across file systems, in which case the
    // file is copied. Neither replaces an existing target, so the caller checks for one first and
    // takes false as a real failure.
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 || QFile::copy(from, to);
}

}  // namespace

// The context is not needed, since the pictures depend on nothing in the database. A second run on
// the same data folder adds only what is missing.
void PictureSeed::seed(SeedContext&) const
{
    const QString target = folderIn(dataDirectory_);
    const QString drawn = drawnPicturesFolder();
    if (drawn.isEmpty()) {
        for (const PictureKind kind : kKinds)
            generate(target, kind, 1, count(kind));
        return;
    }
    // Drawing every picture costs seconds, and every fresh data folder of a build gets the same
    // ones (test binaries each start a server on a new folder), so a build draws them once and
    // servers link or copy them. One server draws while the others wait for it.
    {
        // The lock covers the drawing and ends with this block. Servers that waited then go
        // through generate too, but find the files in place and draw nothing. The linking below
        // needs no lock, as finished pictures are only read.
        QLockFile lock(drawn + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);  // only a dead owner makes the lock stale
        if (!lock.lock())
            throw std::runtime_error("cannot lock " + drawn.toStdString());
        for (const PictureKind kind : kKinds)
            generate(drawn, kind, 1, count(kind));
    }
    for (const PictureKind kind : kKinds) {
        if (!QDir().mkpath(QDir(target).filePath(QStringLiteral("upload/") + folderName(kind))))
            throw std::runtime_error("cannot create the picture folders in " + target.toStdString());
        for (int number = 1; number <= count(kind); ++number) {
            for (const Variant& variant : variants(kind)) {
                const QString name = fileName(kind, number, variant.suffix);
                const QString to = QDir(target).filePath(name);
                // A picture already in the data folder is kept, so a run that stopped halfway can
                // be continued. The first file that can be neither linked nor copied ends the
                // seeding with an exception.
                if (!QFileInfo::exists(to) && !linkOrCopy(QDir(drawn).filePath(name), to))
                    throw std::runtime_error("cannot copy " + name.toStdString() + " to " + target.toStdString());
            }
        }
    }
}

// Empty because this module writes files and no tables, so it has no columns with times to report.
std::vector<TimeColumn> PictureSeed::timeColumns() const
{
    return {};
}

}  // namespace quvan::server
