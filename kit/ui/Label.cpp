#include "Label.h"

#include "Font.h"
#include "Image.h"
#include "TextMeasurer.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kit {

Label::Label(const QRectF& frame) : View(frame), font_(Font::system(17))
{
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::textChanged()
{
    drawn_ = QImage();
    lines_.clear();
    linesSize_ = QSizeF(-1, -1);
    update();
}

void Label::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    textChanged();
}

void Label::setFont(const QFont& font)
{
    font_ = font;
    textChanged();
}

void Label::setCachesDrawnText(bool on)
{
    cachesDrawnText_ = on;
    drawn_ = QImage();
}

void Label::setTextColor(const QColor& color)
{
    if (textColor_ == color)
        return;
    textColor_ = color;
    update();
}

void Label::setHighlightedTextColor(const QColor& color)
{
    highlightedTextColor_ = color;
    update();
}

void Label::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    update();
}

void Label::setTextAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    textChanged();
}

void Label::setNumberOfLines(int lines)
{
    numberOfLines_ = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    lineBreakMode_ = mode;
    textChanged();
}

void Label::setLineSpacing(double spacing)
{
    lineSpacing_ = spacing;
    textChanged();
}

QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    if (numberOfLines_ == 1)
        return QSizeF(TextMeasurer::width(text_, font_), TextMeasurer::lineHeight(font_));
    const double width = size.width() > 0 ? size.width() : 1e6;
    return TextMeasurer::boundingSize(text_, font_, width, lineSpacing_, numberOfLines_);
}

// What a label's lines depend on.
struct Label::LinesKey {
    QString text;
    QFont font;
    QSizeF size;
    int alignment = 0;
    int numberOfLines = 0;
    int lineBreakMode = 0;
    double lineSpacing = 0;
    bool operator==(const LinesKey&) const = default;
    friend size_t qHash(const LinesKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.text, key.font, key.size.width(), key.size.height(), key.alignment,
                          key.numberOfLines, key.lineBreakMode, key.lineSpacing);
    }
};

// What the drawn picture of a label's lines depends on besides them.
struct Label::DrawnKey {
    LinesKey lines;
    QRgb colour = 0;
    double scaleX = 0;
    double scaleY = 0;
    double phaseX = 0;
    double phaseY = 0;
    int hints = 0;
    bool operator==(const DrawnKey&) const = default;
    friend size_t qHash(const DrawnKey& key, size_t seed = 0)
    {
        return qHashMulti(seed, key.lines, key.colour, key.scaleX, key.scaleY, key.phaseX, key.phaseY, key.hints);
    }
};

namespace {

// Short texts only: the same few come back again and again (the digits of a countdown, a row's
// heading, the texts of rows scrolled back to), and shaping them is most of what a new text costs.
constexpr qsizetype kShortText = 48;

}  // namespace

// The lines of the short texts laid out last, shared by every label (labels live on the main
// thread).
struct Label::SharedLines {
    QCache<LinesKey, std::vector<Line>> cache{512};
};

Label::SharedLines& Label::sharedLines()
{
    static SharedLines lines;
    return lines;
}

// The drawn pictures of the short texts drawn last, shared by every label that keeps its drawn
// text: a countdown's digits take a few dozen values between them, and rows show the same
// headings. Costed in KiB.
struct Label::SharedDrawn {
    QCache<DrawnKey, QImage> cache{4096};
};

Label::SharedDrawn& Label::sharedDrawn()
{
    static SharedDrawn drawn;
    return drawn;
}

Label::LinesKey Label::linesKey(const QSizeF& size) const
{
    return LinesKey{
        text_,       font_, size, static_cast<int>(alignment_), numberOfLines_, static_cast<int>(lineBreakMode_),
        lineSpacing_};
}

QStringList Label::shownLines()
{
    QStringList shown;
    for (const Line& line : linesFor(bounds().size()))
        shown << line.text;
    return shown;
}

const std::vector<Label::Line>& Label::linesFor(const QSizeF& size)
{
    if (size == linesSize_)
        return lines_;
    linesSize_ = size;
    lines_.clear();
    const bool shared = text_.size() <= kShortText;
    LinesKey key;
    if (shared) {
        key = linesKey(size);
        if (const std::vector<Line>* kept = sharedLines().cache.object(key)) {
            lines_ = *kept;
            return lines_;
        }
    }
    layOut(size);
    if (shared)
        sharedLines().cache.insert(key, new std::vector<Line>(lines_));
    return lines_;
}

double Label::shapeCutLine(Line& out, const QString& text, const QFont& font, double width)
{
    QTextLayout cut(text, font);
    QTextOption one;
    one.setWrapMode(QTextOption::NoWrap);
    cut.setTextOption(one);
    cut.beginLayout();
    QTextLine shown = cut.createLine();
    if (shown.isValid())
        shown.setLineWidth(width);
    cut.endLayout();
    if (!shown.isValid())
        return 0;
    out.glyphs = shown.glyphRuns();
    out.glyphOrigin = QPointF(shown.x(), shown.y());
    return shown.naturalTextWidth();
}

void Label::layOut(const QSizeF& size)
{
    const QRectF rect(QPointF(0, 0), size);
    const Qt::Alignment horizontal = alignment_ & Qt::AlignHorizontal_Mask;

    // Only what the label's lines can hold goes to Qt, whatever the text's length; a line cut at
    // its head or middle shows the text's end too.
    const int mostLines = std::min(numberOfLines_ > 0 ? numberOfLines_ : TextMeasurer::kMostLines,
                                   TextMeasurer::mostLinesIn(rect.height(), font_, lineSpacing_));
    const bool showsEnd =
        lineBreakMode_ == LineBreakMode::TruncateHead || lineBreakMode_ == LineBreakMode::TruncateMiddle;
    QString body = showsEnd ? TextMeasurer::shownEnds(text_, font_, rect.width(), mostLines)
                            : TextMeasurer::shownPart(text_, font_, rect.width(), mostLines);
    const bool cut = body.size() < text_.size();
    body.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(body, font_);
    QTextOption option;
    option.setWrapMode(numberOfLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Aligned below, line by line: the glyphs are laid out from each line's start.
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    double height = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        const double next = height + (lines.empty() ? 0 : lineSpacing_) + line.height();
        // Lines that do not fit the label are dropped (the last one shown gets the ellipsis).
        if (!lines.empty() && next > rect.height() + 0.5)
            break;
        height = next;
        lines.push_back(line);
        if (static_cast<int>(lines.size()) >= mostLines)
            break;
    }
    layout.endLayout();
    const bool truncated = !lines.empty() &&
        (cut || lines.back().textStart() + lines.back().textLength() < body.size() ||
         lines.back().naturalTextWidth() > rect.width() + 0.5);
    double y = rect.top() + (rect.height() - height) / 2.0;
    const QFontMetricsF fm(font_);
    for (size_t n = 0; n < lines.size(); ++n) {
        const QTextLine& line = lines[n];
        const bool last = n + 1 == lines.size();
        QString text = body.mid(line.textStart(), line.textLength());
        // A line broken by a line end keeps the separator; drawn, it would lift the line.
        while (text.endsWith(QChar::LineSeparator))
            text.chop(1);
        Line out;
        double width = 0;
        if (last && truncated && lineBreakMode_ != LineBreakMode::Clip && lineBreakMode_ != LineBreakMode::WordWrap &&
            lineBreakMode_ != LineBreakMode::CharWrap) {
            const Qt::TextElideMode mode = lineBreakMode_ == LineBreakMode::TruncateHead ? Qt::ElideLeft
                : lineBreakMode_ == LineBreakMode::TruncateMiddle                        ? Qt::ElideMiddle
                                                                                         : Qt::ElideRight;
            text = fm.elidedText(body.mid(line.textStart()).replace(QChar::LineSeparator, u' '), mode, rect.width());
            width = shapeCutLine(out, text, font_, rect.width());
        } else {
            // The layout's own glyphs, not the line shaped again. Its width leaves out spaces at
            // the line's end, which alignment counts.
            out.glyphs = line.glyphRuns();
            out.glyphOrigin = QPointF(line.x(), line.y());
            width = !text.isEmpty() && text.back().isSpace() ? fm.horizontalAdvance(text) : line.naturalTextWidth();
        }
        out.text = text;
        // Placed as a line of that width would be by alignment.
        double x = rect.left();
        if (horizontal & Qt::AlignRight)
            x = rect.right() - width;
        else if (horizontal & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - width) / 2.0;
        out.rect = QRectF(x, y, width, line.height());
        out.overflows = width > rect.width() + 0.5;
        lines_.push_back(std::move(out));
        y += line.height() + lineSpacing_;
    }
}

void Label::drawLines(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.setFont(font_);
    painter.setPen(colour);
    const QRectF bounds(QPointF(0, 0), rect.size());
    for (const Line& line : linesFor(rect.size())) {
        const QRectF place = line.rect.translated(rect.topLeft());
        // Lines drawn through text items keep the font's decorations (the strike-through).
        if (font_.strikeOut() || font_.underline() || font_.overline()) {
            painter.drawText(QRectF(rect.left(), place.top(), rect.width(), place.height()),
                             static_cast<int>((alignment_ & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), line.text);
            continue;
        }
        const QPointF origin = place.topLeft() - line.glyphOrigin;
        if (line.overflows) {
            painter.save();
            painter.setClipRect(bounds.translated(rect.topLeft()), Qt::IntersectClip);
            for (const QGlyphRun& run : line.glyphs)
                painter.drawGlyphRun(origin, run);
            painter.restore();
        } else {
            for (const QGlyphRun& run : line.glyphs)
                painter.drawGlyphRun(origin, run);
        }
    }
}

void Label::drawRect(QPainter& painter, const QRectF& rect)
{
    if (text_.isEmpty())
        return;
    const QColor colour = highlighted_ && highlightedTextColor_.isValid() ? highlightedTextColor_ : textColor_;
    const QTransform device = painter.deviceTransform();
    if (!cachesDrawnText_ || device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 ||
        colour.alpha() == 0) {
        drawn_ = QImage();
        drawLines(painter, rect, colour);
        return;
    }
    // Only where the lines are (a little wider, for the glyphs' overhang): most of a label is
    // empty, and every pixel of the picture is blended at each paint.
    QRectF inked;
    for (const Line& line : linesFor(rect.size()))
        inked |= line.rect;
    const QRectF bounds(QPointF(0, 0), rect.size());
    inked = inked.adjusted(-2, -1, 2, 1) & bounds.adjusted(-1, -1, 1, 1);
    if (inked.isEmpty()) {
        drawn_ = QImage();
        return;
    }
    // The picture is drawn pixel for pixel at a whole device pixel; the fraction of a pixel the
    // text sits at is drawn into it, so the glyphs land where they would have been drawn.
    const QPointF origin = device.map(rect.topLeft() + inked.topLeft());
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF phase = origin - whole;
    const QTransform scale = QTransform::fromScale(device.m11(), device.m22());
    if (drawn_.isNull() || drawnSize_ != rect.size() || drawnColour_ != colour || drawnScale_ != scale ||
        drawnPhase_ != phase) {
        const QSize pixels(static_cast<int>(std::ceil(inked.width() * device.m11() + phase.x())),
                           static_cast<int>(std::ceil(inked.height() * device.m22() + phase.y())));
        if (pixels.isEmpty()) {
            drawn_ = QImage();
            return;
        }
        const bool shared = text_.size() <= kShortText;
        DrawnKey key;
        const QImage* kept = nullptr;
        if (shared) {
            key = DrawnKey{linesKey(rect.size()),
                           colour.rgba(),
                           device.m11(),
                           device.m22(),
                           phase.x(),
                           phase.y(),
                           static_cast<int>(painter.renderHints())};
            kept = sharedDrawn().cache.object(key);
        }
        if (kept) {
            drawn_ = *kept;
        } else {
            drawn_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            drawn_.fill(Qt::transparent);
            QPainter into(&drawn_);
            into.setRenderHints(painter.renderHints());
            into.translate(phase);
            into.scale(device.m11(), device.m22());
            into.translate(-inked.topLeft());
            drawLines(into, bounds, colour);
            into.end();
            if (shared)
                sharedDrawn().cache.insert(key, new QImage(drawn_),
                                           std::max<qsizetype>(1, drawn_.sizeInBytes() / 1024));
        }
        drawnSize_ = rect.size();
        drawnColour_ = colour;
        drawnScale_ = scale;
        drawnPhase_ = phase;
    }
    drawAtDevicePixel(painter, drawn_, whole);
}

}  // namespace kit
