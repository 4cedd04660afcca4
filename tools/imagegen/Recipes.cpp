/*
 * Turns a recipe's words into a function that draws the picture later, at whatever size it is
 * given. parseRecipe finds the recipe's parser by name and hands it an Args, which reads the words
 * in order and remembers the first mistake. Each parser reads all its arguments, asks finish()
 * once, and answers either an empty function or a lambda holding copies of the values read. Glyph
 * recipes also depend on shared state: the name table read from the style sheet on first use, and
 * the icon font family, which loadFonts must have set before anything is drawn.
 */
#include "Recipes.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace imagegen {

namespace {

// Font Awesome as Debian ships it: the font, and the style sheet that names its glyphs.
const QString kIconFont = QStringLiteral("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf");
const QString kIconNames = QStringLiteral("/usr/share/fonts-font-awesome/css/font-awesome.css");

// Text drawn by the "text" recipe.
const QString kTextFamily = QStringLiteral("Noto Sans CJK SC");

// The one place the icon font's family is kept: loadFonts writes it, drawGlyph reads it. It is
// empty until a load succeeds.
QString& iconFamily()
{
    static QString family;
    return family;
}

// The table is built on the first call and kept for the whole run. If the style sheet can't be
// opened it stays empty, and glyphs can then be given only as U+ code points.
const QHash<QString, char32_t>& glyphNames()
{
    // ".fa-close:before, .fa-times:before { content: "\f00d"; }" -> close, times = U+F00D
    static const QHash<QString, char32_t> names = [] {
        QHash<QString, char32_t> table;
        QFile file(kIconNames);
        if (!file.open(QIODevice::ReadOnly))
            return table;
        const QString css = QString::fromUtf8(file.readAll());
        // Matches a block whose sole declaration is a content with one hex escape. The first group
        // takes the whole selector list before the brace, the second the hex digits.
        static const QRegularExpression rule(
            QStringLiteral("([^{}]+)\\{\\s*content:\\s*\"\\\\([0-9a-fA-F]+)\"\\s*;?\\s*\\}"));
        static const QRegularExpression selector(QStringLiteral("\\.fa-([a-z0-9-]+):before"));
        for (auto it = rule.globalMatch(css); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const char32_t code = m.captured(2).toUInt(nullptr, 16);
            // One block may name several aliases, and each gets the same code.
            for (auto s = selector.globalMatch(m.captured(1)); s.hasNext();)
                table.insert(s.next().captured(1), code);
        }
        return table;
    }();
    return names;
}

// Reads a recipe's arguments in order. The first mistake is kept; later reads answer defaults,
// so a recipe reads all its arguments and asks ok() once.
class Args {
public:
    // Keeps all the words, the recipe's name included: reading starts at word 1, and word 0 is put
    // before the message in error().
    explicit Args(const QStringList& words) : words_(words) {}

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return words_.value(0) + QStringLiteral(": ") + error_; }
    bool atEnd() const { return at_ >= words_.size(); }
    // False after a mistake as well, so an optional keyword is not taken once reading has failed.
    bool nextIs(const QString& word) const { return ok() && !atEnd() && words_[at_] == word; }

    // Takes the next word and moves on. `what` serves only the message when the words have run
    // out.
    QString word(const QString& what)
    {
        if (!ok())
            return QString();
        if (atEnd()) {
            fail(QStringLiteral("missing %1").arg(what));
            return QString();
        }
        return words_[at_++];
    }

    // A word outside the options is still returned, so callers may compare it freely; the mistake
    // recorded here makes finish() refuse the recipe.
    QString choice(const QString& what, const QStringList& options)
    {
        QString w = word(what);
        if (ok() && !options.contains(w))
            fail(QStringLiteral("%1 must be one of %2, not \"%3\"").arg(what, options.join(u'|'), w));
        return w;
    }

    // "#RRGGBB" or "#RRGGBBAA" (alpha last).
    QColor colour(const QString& what)
    {
        const QString w = word(what);
        if (!ok())
            return QColor();
        static const QRegularExpression pattern(QStringLiteral("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$"));
        const QRegularExpressionMatch m = pattern.match(w);
        if (!m.hasMatch()) {
            fail(QStringLiteral("%1 must be #RRGGBB or #RRGGBBAA, not \"%2\"").arg(what, w));
            return QColor();
        }
        // "#F2523D80" gives 242, 82, 61 with alpha 128; without the last two digits alpha is 255.
        // The pattern has already ensured hex digits, so the conversions need no check.
        const uint rgb = m.captured(1).toUInt(nullptr, 16);
        const int alpha = m.captured(2).isEmpty() ? 255 : static_cast<int>(m.captured(2).toUInt(nullptr, 16));
        return QColor(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff),
                      alpha);
    }

    // A colour, or "none" for nothing.
    std::optional<QColor> colourOrNone(const QString& what)
    {
        if (nextIs(QStringLiteral("none"))) {
            ++at_;
            return std::nullopt;
        }
        return colour(what);
    }

    // Both bounds are allowed values. After a mistake the answer is `min`, which keeps the
    // caller's later arithmetic in range until finish() refuses the recipe.
    double number(const QString& what, double min, double max)
    {
        const QString w = word(what);
        if (!ok())
            return min;
        bool valid = false;
        const double value = w.toDouble(&valid);
        if (!valid || value < min || value > max) {
            fail(QStringLiteral("%1 must be a number from %2 to %3, not \"%4\"").arg(what).arg(min).arg(max).arg(w));
            return min;
        }
        return value;
    }

    // The fallback is not held to the range, so a caller can pass one outside it to mean "not
    // given", as icon does with 0 for a box that must be at least 1. Any word still left is read
    // as this number, so a keyword can't stand in its place.
    double optionalNumber(const QString& what, double min, double max, double fallback)
    {
        return ok() && !atEnd() ? number(what, min, max) : fallback;
    }

    // A glyph; `fallback` (a name) stands in when the arguments have ended.
    char32_t glyph(const QString& fallback = QString())
    {
        // The fallback is used only when no words remain; a word that is present must name a glyph
        // itself.
        const QString w = !fallback.isEmpty() && ok() && atEnd() ? fallback : word(QStringLiteral("<glyph>"));
        if (!ok())
            return 0;
        const char32_t code = glyphCodePoint(w);
        if (code == 0)
            fail(QStringLiteral("unknown Font Awesome glyph \"%1\" (a name from %2, or U+F015)").arg(w, kIconNames));
        return code;
    }

    // For checks that span several values. Like the other readers it leaves an earlier mistake in
    // place.
    void require(bool condition, const QString& message)
    {
        if (ok() && !condition)
            fail(message);
    }

    // Ends the reading: words left over are a mistake.
    bool finish()
    {
        // Without this a misspelt optional keyword, such as "egde" after a fill, would be silently
        // ignored.
        if (ok() && !atEnd())
            fail(QStringLiteral("unexpected \"%1\"").arg(words_[at_]));
        return ok();
    }

private:
    // Keeps the first message, since later ones would mostly follow from it.
    void fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = message;
    }

    QStringList words_;
    int at_ = 1;
    QString error_;
};

// ----- drawing helpers (all in points) -----

QPen roundPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The glyph's outline scaled to fit `box` (keeping its proportions) and centred in it.
void drawGlyph(QPainter& p, char32_t code, const QColor& colour, const QRectF& box)
{
    QFont font(iconFamily());
    // The size only sets how finely the outline is built; the transform below brings it to the
    // box.
    font.setPixelSize(512);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromUcs4(&code, 1));
    const QRectF ink = path.boundingRect();
    // A blank or missing outline has no area, and the scale below would divide by zero.
    if (ink.isEmpty())
        return;
    // The smaller ratio wins, so neither side overflows: ink of 400x200 in a 100x100 box scales by
    // 0.25 to 100x50.
    const double scale = std::min(box.width() / ink.width(), box.height() / ink.height());
    // The steps act on the path in reverse order: the ink's centre moves to the origin, is scaled
    // there, then moves to the box's centre. Centring on the ink rather than the text baseline
    // keeps glyphs with uneven bearings in the middle.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    p.fillPath(t.map(path), colour);
}

// On a 30x20 picture a side of 10 gives the square at (10, 5). A side larger than the picture
// gives a negative corner and overhangs evenly.
QRectF centredSquare(const QSizeF& size, double side)
{
    return QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

// An optional "edge top|bottom <colour> <width>" after a fill: a line along one side.
struct Edge {
    bool top = false;
    QColor colour;
    double width = 0;
};

// Takes nothing when the next word isn't "edge", so finish() can report whatever stands there.
// After a mistake it still answers an Edge, filled with defaults that the refused recipe won't
// draw.
std::optional<Edge> readEdge(Args& args)
{
    if (!args.nextIs(QStringLiteral("edge")))
        return std::nullopt;
    args.word(QStringLiteral("edge"));
    Edge edge;
    edge.top = args.choice(QStringLiteral("<side>"), {QStringLiteral("top"), QStringLiteral("bottom")}) ==
        QStringLiteral("top");
    edge.colour = args.colour(QStringLiteral("<edge colour>"));
    edge.width = args.number(QStringLiteral("<edge width>"), 0.5, 100);
    return edge;
}

void drawEdge(QPainter& p, const QSizeF& size, const std::optional<Edge>& edge)
{
    if (!edge)
        return;
    // The strip lies inside the picture: a bottom edge 1 wide on a height of 44 starts at 43.
    const double y = edge->top ? 0 : size.height() - edge->width;
    p.fillRect(QRectF(0, y, size.width(), edge->width), edge->colour);
}

// Ten corners, 36° apart, alternate between the outer and inner radius. The first is an outer one
// at -90°, which is straight up because y grows downwards.
QPainterPath starPath(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// ----- the recipes -----

Draw fill(Args& a)
{
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    const std::optional<Edge> edge = readEdge(a);
    if (!a.finish())
        return {};
    // The lambda copies what it needs. It runs long after Args has gone, so a capture by reference
    // would dangle.
    return [=](QPainter& p, const QSizeF& s) {
        p.fillRect(QRectF(QPointF(0, 0), s), colour);
        drawEdge(p, s, edge);
    };
}

Draw gradient(Args& a)
{
    const QColor top = a.colour(QStringLiteral("<top colour>"));
    const QColor bottom = a.colour(QStringLiteral("<bottom colour>"));
    const std::optional<Edge> edge = readEdge(a);
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // The line runs straight down the full height, so the colour changes from row to row and
        // each row has one colour. The edge is painted last, over the gradient.
        QLinearGradient g(0, 0, 0, s.height());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(QRectF(QPointF(0, 0), s), g);
        drawEdge(p, s, edge);
    };
}

Draw rounded(Args& a)
{
    const std::optional<QColor> fillColour = a.colourOrNone(QStringLiteral("<fill>"));
    const std::optional<QColor> border = a.colourOrNone(QStringLiteral("<border>"));
    const double radius = a.number(QStringLiteral("<radius>"), 0, 1000);
    // The width is accepted even when the border is "none", where it has no effect.
    const double width = a.optionalNumber(QStringLiteral("<border width>"), 0.5, 100, 1);
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // A pen straddles its path, so half the border would fall outside the picture. With a
        // width of 2 and a radius of 6 the path moves in by 1 and takes radius 5, and the border's
        // outer side gets radius 6 again.
        const double inset = border ? width / 2 : 0;
        const QRectF r = QRectF(QPointF(0, 0), s).adjusted(inset, inset, -inset, -inset);
        p.setPen(border ? QPen(*border, width) : QPen(Qt::NoPen));
        p.setBrush(fillColour ? QBrush(*fillColour) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(r, std::max(0.0, radius - inset), std::max(0.0, radius - inset));
    };
}

Draw icon(Args& a)
{
    const char32_t code = a.glyph();
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    // 0 stands for "no box given" and leaves the choice to the drawing: a 25x30 picture then uses
    // a square of 23.
    const double box = a.optionalNumber(QStringLiteral("<box>"), 1, 2048, 0);
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // Without a box the glyph keeps a point of margin on its shorter side.
        const double side = box > 0 ? box : std::min(s.width(), s.height()) - 2;
        drawGlyph(p, code, colour, centredSquare(s, side));
    };
}

Draw chevron(Args& a)
{
    const QString direction =
        a.choice(QStringLiteral("<direction>"),
                 {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("up"), QStringLiteral("down")});
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    const double stroke = a.number(QStringLiteral("<stroke>"), 0.5, 20);
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // The open V fills the picture; round caps reach its edges.
        const double m = stroke / 2;
        // Half a stroke is kept free on each side for the round caps and join. A "left" chevron of
        // 10x20 with stroke 2 runs (9, 1), (1, 10), (9, 19), so the picture's proportions set its
        // angle.
        const double l = m, t = m, r = s.width() - m, b = s.height() - m;
        QPolygonF v;
        if (direction == QStringLiteral("left"))
            v << QPointF(r, t) << QPointF(l, s.height() / 2) << QPointF(r, b);
        else if (direction == QStringLiteral("right"))
            v << QPointF(l, t) << QPointF(r, s.height() / 2) << QPointF(l, b);
        else if (direction == QStringLiteral("up"))
            v << QPointF(l, b) << QPointF(s.width() / 2, t) << QPointF(r, b);
        else
            v << QPointF(l, t) << QPointF(s.width() / 2, b) << QPointF(r, t);
        p.setPen(roundPen(colour, stroke));
        p.drawPolyline(v);
    };
}

Draw mark(Args& a)
{
    const bool check = a.choice(QStringLiteral("<kind>"), {QStringLiteral("check"), QStringLiteral("cross")}) ==
        QStringLiteral("check");
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    const double stroke = a.number(QStringLiteral("<stroke>"), 0.5, 20);
    bool ring = false;
    // The keyword is optional and comes last; any other word here is left for finish() to refuse.
    if (a.nextIs(QStringLiteral("ring"))) {
        a.word(QStringLiteral("ring"));
        ring = true;
    }
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        const QPointF c(s.width() / 2, s.height() / 2);
        // Half the stroke is taken off so that a ring's outer side just touches the picture: 24x24
        // with stroke 2 gives 11, and a mark inside the ring gets 5.5.
        const double outer = std::min(s.width(), s.height()) / 2 - stroke / 2;
        p.setPen(roundPen(colour, stroke));
        // Inside a ring the mark takes its middle; alone it takes the whole picture.
        const double r = ring ? outer * 0.5 : outer;
        if (ring)
            p.drawEllipse(c, outer, outer);
        if (check) {
            // The factors are shares of r from the centre, with y downwards: a short stroke down
            // to the low corner, then a long one up to the right. A single polyline gives that
            // corner a round join.
            p.drawPolyline(QPolygonF{c + QPointF(-0.9 * r, 0.05 * r), c + QPointF(-0.25 * r, 0.7 * r),
                                     c + QPointF(0.95 * r, -0.6 * r)});
        } else {
            // The arms are diagonal, so 0.72 on each axis puts their ends about 1.02 r from the
            // centre, close to the circle that r describes.
            const double d = r * 0.72;
            p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
            p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
        }
    };
}

Draw star(Args& a)
{
    const bool full =
        a.choice(QStringLiteral("<kind>"), {QStringLiteral("empty"), QStringLiteral("full")}) == QStringLiteral("full");
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    const double stroke = a.optionalNumber(QStringLiteral("<stroke>"), 0.5, 20, 1);
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // A five-point star whose ink box is centred: its points reach sin 72° of the radius on
        // each side and cos 36° below the centre.
        const double outer = std::min((s.width() - stroke) / (2 * std::sin(2 * std::numbers::pi / 5)),
                                      (s.height() - stroke) / (1 + std::cos(std::numbers::pi / 5)));
        // The inner corners' share of the radius decides how slim the points are. It doesn't
        // affect the fit, because the outer points alone set the ink box.
        const double inner = outer * 0.4;
        // The star reaches further up than down, so its centre is moved down by half the
        // difference. With a radius of 10 it reaches 10 up and about 8.09 down; moving it by about
        // 0.95 leaves about 9.05 on both sides.
        const QPointF centre(s.width() / 2, s.height() / 2 + outer * (1 - std::cos(std::numbers::pi / 5)) / 2);
        p.setPen(roundPen(colour, stroke));
        p.setBrush(full ? QBrush(colour) : QBrush(Qt::NoBrush));
        p.drawPath(starPath(centre, outer, inner));
    };
}

Draw spinner(Args& a)
{
    const QString step = a.word(QStringLiteral("<frame>/<count>"));
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch m = pattern.match(step);
    // When the pattern doesn't match, the captures are empty and both numbers become 0; the check
    // below then refuses them with the word as written.
    const int frame = m.captured(1).toInt(), count = m.captured(2).toInt();
    // At least two spokes are needed, because the fade divides by count - 1.
    a.require(m.hasMatch() && count >= 2 && count <= 60 && frame >= 1 && frame <= count,
              QStringLiteral("<frame>/<count> must be like 3/8 (1 <= frame <= count, 2 <= count <= 60), not \"%1\"")
                  .arg(step));
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    // The glyph in the middle is optional, and 0 marks its absence. With no words left, a.glyph()
    // would report a missing argument.
    const char32_t centre = a.ok() && !a.atEnd() ? a.glyph() : 0;
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // `count` spokes round the middle; the frame's spoke is solid and those behind it fade,
        // so the frames in order turn clockwise.
        const QPointF c(s.width() / 2, s.height() / 2);
        const double radius = std::min(s.width(), s.height()) / 2;
        const double width = radius * 0.13;
        // The outer end stops half a line width short, so the round cap ends at the radius and is
        // not cut off.
        const double from = radius * 0.68, to = radius - width / 2;
        for (int i = 0; i < count; ++i) {
            // Counts how many steps spoke i trails the solid one. The second addition is needed
            // because % keeps a negative sign in C++: for frame 3 of 8, spoke 2 gives 0, spoke 1
            // gives 1, and spoke 3 gives -1, which becomes 7.
            const int behind = ((frame - 1 - i) % count + count) % count;
            QColor spoke = colour;
            // Opacity falls evenly from the full colour to a fifth of it. With 8 spokes the first
            // one behind has about 0.89 and the last has 0.2. The colour's own alpha is multiplied
            // in, so a translucent colour stays translucent.
            spoke.setAlphaF(static_cast<float>(colour.alphaF() * (1.0 - 0.8 * behind / (count - 1))));
            // Spoke 0 points straight up, and higher numbers go clockwise.
            const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / count;
            const QPointF dir(std::cos(angle), std::sin(angle));
            p.setPen(roundPen(spoke, width));
            p.drawLine(c + dir * from, c + dir * to);
        }
        if (centre != 0)
            drawGlyph(p, centre, colour, centredSquare(s, radius * 0.8));
    };
}

Draw photoPlaceholder(Args& a)
{
    const QColor ground = a.colour(QStringLiteral("<background>"));
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    // With no third argument the "picture-o" glyph is used, which still has to be found in the
    // style sheet's table.
    const char32_t code = a.glyph(QStringLiteral("picture-o"));
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        p.fillRect(QRectF(QPointF(0, 0), s), ground);
        // The glyph's square is 0.3 of the shorter side: 18 on a 100x60 picture.
        drawGlyph(p, code, colour, centredSquare(s, std::min(s.width(), s.height()) * 0.3));
    };
}

Draw text(Args& a)
{
    const QString label = a.word(QStringLiteral("<label>"));
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    const std::optional<QColor> ground = a.colourOrNone(QStringLiteral("<background>"));
    // A size of 0 means the same as none: the height decides. "bold" can only follow a size,
    // because a word in this place is read as a number; bold text of automatic size is written "0
    // bold".
    const double fontSize = a.optionalNumber(QStringLiteral("<font size>"), 0, 500, 0);
    bool bold = false;
    if (a.nextIs(QStringLiteral("bold"))) {
        a.word(QStringLiteral("bold"));
        bold = true;
    }
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        const QRectF r(QPointF(0, 0), s);
        if (ground)
            p.fillRect(r, *ground);
        QFont font(kTextFamily);
        // The automatic size is 0.6 of the height, so 20 gives 12. Pixel sizes are whole numbers
        // and must be above zero, hence the rounding and the floor of 1.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize > 0 ? fontSize : s.height() * 0.6))));
        font.setBold(bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(r, Qt::AlignCenter, label);
    };
}

Draw glow(Args& a)
{
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // A soft dot: solid core, fading to nothing at the edge.
        const QPointF c(s.width() / 2, s.height() / 2);
        const double r = std::min(s.width(), s.height()) / 2;
        QRadialGradient g(c, r);
        // The same colour with no opacity, so the edge fades without shifting in hue.
        QColor clear = colour;
        clear.setAlpha(0);
        QColor half = colour;
        half.setAlphaF(colour.alphaF() * 0.45f);
        // With a radius of 10 the dot is solid up to 3, has 45% of its opacity at 5.5 and is gone
        // at 10.
        g.setColorAt(0, colour);
        g.setColorAt(0.3, colour);
        g.setColorAt(0.55, half);
        g.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    };
}

Draw sparkle(Args& a)
{
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // A four-point twinkle with curved sides over a faint halo.
        const QPointF c(s.width() / 2, s.height() / 2);
        const double r = std::min(s.width(), s.height()) / 2;
        // The halo ends at 0.6 of the radius, so the four tips stand out beyond it.
        QRadialGradient halo(c, r * 0.6);
        QColor soft = colour;
        soft.setAlphaF(colour.alphaF() * 0.5f);
        QColor clear = colour;
        clear.setAlpha(0);
        halo.setColorAt(0, soft);
        halo.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, r * 0.6, r * 0.6);
        QPainterPath path;
        const QPointF tips[] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
        path.moveTo(tips[0]);
        // With the centre as control point each side bends inwards: at a radius of 20 the curve
        // from the top tip to the right one passes 5 right of and 5 above the centre. The
        // remainder brings the fourth curve back to the first tip.
        for (int i = 1; i <= 4; ++i)
            path.quadTo(c, tips[i % 4]);
        p.fillPath(path, colour);
    };
}

Draw rays(Args& a)
{
    const QColor colour = a.colour(QStringLiteral("<colour>"));
    // A fraction is cut off, so 12.7 gives 12 wedges.
    const int count = static_cast<int>(a.number(QStringLiteral("<count>"), 2, 90));
    if (!a.finish())
        return {};
    return [=](QPainter& p, const QSizeF& s) {
        // `count` wedges from the middle past the corners, each half of its turn wide.
        const QPointF c(s.width() / 2, s.height() / 2);
        // This is the whole diagonal, twice the distance to a corner. A wedge ends in a straight
        // line nearer than its tips, yet even with two wedges that line lies at about 0.71 r,
        // beyond the corners at 0.5 r.
        const double r = std::hypot(s.width(), s.height());
        const double step = 2 * std::numbers::pi / count;
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            // The first wedge is centred on straight up: with 12 wedges a turn is 30°, and it
            // spans -97.5° to -82.5°.
            const double a0 = -std::numbers::pi / 2 + i * step - step / 4, a1 = a0 + step / 2;
            path.moveTo(c);
            path.lineTo(c + QPointF(std::cos(a0), std::sin(a0)) * r);
            path.lineTo(c + QPointF(std::cos(a1), std::sin(a1)) * r);
            path.closeSubpath();
        }
        p.fillPath(path, colour);
    };
}

using Parser = Draw (*)(Args&);

// A new recipe needs its parser and a row here; lookup and the list of known names both read this
// table. A list rather than a hash keeps the names in this order in messages.
const QList<std::pair<QString, Parser>>& recipes()
{
    static const QList<std::pair<QString, Parser>> table = {
        {QStringLiteral("fill"), fill},
        {QStringLiteral("gradient"), gradient},
        {QStringLiteral("rounded"), rounded},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("chevron"), chevron},
        {QStringLiteral("mark"), mark},
        {QStringLiteral("star"), star},
        {QStringLiteral("spinner"), spinner},
        {QStringLiteral("photo-placeholder"), photoPlaceholder},
        {QStringLiteral("text"), text},
        {QStringLiteral("glow"), glow},
        {QStringLiteral("sparkle"), sparkle},
        {QStringLiteral("rays"), rays},
    };
    return table;
}

}  // namespace

// *error is written only when the answer is empty, so the caller may test either. No words at all
// count as an unknown recipe with an empty name.
Draw parseRecipe(const QStringList& words, QString* error)
{
    const QString name = words.value(0);
    for (const auto& [recipe, parser] : recipes()) {
        if (recipe != name)
            continue;
        Args args(words);
        Draw draw = parser(args);
        if (!args.ok())
            *error = args.error();
        // Asks args again instead of relying on the parser alone, so a recorded mistake can't come
        // with a usable drawing.
        return args.ok() ? draw : Draw();
    }
    *error = QStringLiteral("unknown recipe \"%1\" (known: %2)").arg(name, recipeNames().join(QStringLiteral(", ")));
    return {};
}

QStringList recipeNames()
{
    QStringList names;
    for (const auto& entry : recipes())
        names.append(entry.first);
    return names;
}

// "U+F015" gives 0xF015 without asking whether the font has it; anything else is looked up as a
// name without its "fa-", in lower case as the table stores it. 0 means unknown.
char32_t glyphCodePoint(const QString& glyph)
{
    static const QRegularExpression codePoint(QStringLiteral("^U\\+([0-9A-Fa-f]{4,5})$"));
    const QRegularExpressionMatch m = codePoint.match(glyph);
    if (m.hasMatch())
        return m.captured(1).toUInt(nullptr, 16);
    return glyphNames().value(glyph, 0);
}

bool loadFonts(QString* error)
{
    // Being static, the font is registered once however often this is called. A failed load is
    // remembered too, and later calls report it again.
    static const int id = QFontDatabase::addApplicationFont(kIconFont);
    if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty()) {
        *error = QStringLiteral("cannot load the icon font %1 (install fonts-font-awesome)").arg(kIconFont);
        return false;
    }
    // The family is taken from the font file itself, so drawGlyph asks for the name Qt registered.
    iconFamily() = QFontDatabase::applicationFontFamilies(id).first();
    return true;
}

}  // namespace imagegen
