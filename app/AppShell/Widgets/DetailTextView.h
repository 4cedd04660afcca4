#pragma once

#include "kit/ui/Label.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <cstdint>
#include <vector>

// A label that draws its text with some stretches in their own colour and font: the text of
// setText (all of it styled), then the first occurrence of each keyword.
class DetailTextView : public kit::Label {
    Q_OBJECT

public:
    // A styled text: stretches of the text with their colour and font; the rest is drawn in the
    // label's own font and colour.
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor color;
        QFont font;
    };
    struct AttributedString {
        QString string;
        std::vector<Run> runs;
    };
    // Paragraph alignments of the text-layout engine.
    enum : std::uint8_t {
        AlignmentLeft = 0,
        AlignmentRight = 1,
        AlignmentCenter = 2,
        AlignmentJustified = 3,
        AlignmentNatural = 4
    };

    explicit DetailTextView(const QRectF& frame = QRectF());

    const AttributedString& resultAttributedString() const { return resultAttributedString_; }
    std::uint8_t textAlignment1() const { return textAlignment1_; }
    void setTextAlignment1(std::uint8_t alignment);

    using kit::Label::setText;
    // The label's text (a single space for an empty text), all of it in the colour and font.
    void setText(const QString& text, const QFont& font, const QColor& color);
    // The first occurrence of each keyword in the label's text in the colour and font; keywords
    // that do not occur change nothing.
    void setKeyWordTextArray(const QStringList& keywords, const QFont& font, const QColor& color);

    // The colour and font drawn at a position of the styled text (the last run covering it wins).
    QColor colorAt(qsizetype position) const;
    QFont fontAt(qsizetype position) const;

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    const Run* runAt(qsizetype position) const;
    // The start of the text that lines of `font` can show in `rect`.
    static QString shownPart(const QString& text, const QFont& font, const QRectF& rect);

    AttributedString resultAttributedString_;
    std::uint8_t textAlignment1_ = AlignmentLeft;
};
