#pragma once

#include "View.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>
#include <QTransform>

#include <vector>

namespace kit {

// Text in a rectangle: one line cut with "..." by default, or wrapped into numberOfLines lines
// (0: as many as it takes), centred vertically like the platform's labels. Not interactive.
// The text is broken into lines, cut and shaped once for its size and settings, not at every
// paint: a row scrolled by is only drawn again. The lines of short texts are kept for every
// label, so a text shown again (a countdown's digits, a reused row's heading) is not shaped again.
class Label : public View {
    Q_OBJECT

public:
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit Label(const QRectF& frame = QRectF());
    ~Label() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const QColor& color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    Qt::Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing);
    bool adjustsFontSizeToFitWidth = false;
    // Keeps the drawn text as a picture at the scale it is drawn at, made again only when the
    // text, its settings, its colour, the size or the scale change. For labels of rows that
    // scroll: blending every glyph again at each paint costs more than the rest of the row.
    // The pictures of short texts are shared by every label that keeps its drawn text, so a
    // text shown alike elsewhere before (a countdown's digits) is not drawn again.
    void setCachesDrawnText(bool on);
    bool cachesDrawnText() const { return cachesDrawnText_; }

    // The lines it shows at its size, each as drawn (a cut one with its "…").
    QStringList shownLines();

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    bool drawsContent() const override { return !text_.isEmpty(); }

private:
    // The lines as laid out for one size: each line's text (cut where it must be), its place
    // inside the label and its glyphs as shaped by that layout, placed from `glyphOrigin`.
    struct Line {
        QString text;
        QRectF rect;
        QList<QGlyphRun> glyphs;
        QPointF glyphOrigin;
        bool overflows = false;
    };
    const std::vector<Line>& linesFor(const QSizeF& size);
    void layOut(const QSizeF& size);
    // Shapes a line cut short (its ellipsis in place) on its own into `out`; answers its width.
    static double shapeCutLine(Line& out, const QString& text, const QFont& font, double width);
    struct LinesKey;
    struct DrawnKey;
    struct SharedLines;
    static SharedLines& sharedLines();
    struct SharedDrawn;
    static SharedDrawn& sharedDrawn();
    LinesKey linesKey(const QSizeF& size) const;
    void drawLines(QPainter& painter, const QRectF& rect, const QColor& colour);
    void textChanged();

    std::vector<Line> lines_;
    QSizeF linesSize_{-1, -1};
    QString text_;
    QFont font_;
    QColor textColor_ = QColor(0, 0, 0);
    QColor highlightedTextColor_;
    bool highlighted_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    double lineSpacing_ = 0;
    bool cachesDrawnText_ = false;
    // The cached text: its pixels and what they were drawn for.
    QImage drawn_;
    QSizeF drawnSize_;
    QColor drawnColour_;
    QTransform drawnScale_;
    QPointF drawnPhase_;
};

}  // namespace kit
