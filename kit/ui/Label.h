#pragma once

#include "View.h"

#include <QFont>

namespace kit {

// Text in a rectangle: one line cut with "..." by default, or wrapped into numberOfLines lines
// (0: as many as it takes), centred vertically like the platform's labels. Not interactive.
class Label : public View {
    Q_OBJECT

public:
    enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

    explicit Label(const QRectF& frame = QRectF());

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
    // A line through the text (prices before a discount).
    void setStrikeThrough(bool on);
    bool adjustsFontSizeToFitWidth = false;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QString text_;
    QFont font_;
    QColor textColor_ = QColor(0, 0, 0);
    QColor highlightedTextColor_;
    bool highlighted_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    double lineSpacing_ = 0;
    bool strikeThrough_ = false;
};

}  // namespace kit
