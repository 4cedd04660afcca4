#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QFont>
#include <QPainterPath>
#include <QPointer>

// The adviser's speech bubble: a grey box with a small notch pointing up at its top left, the
// text inside, cut past CellText::kLongestShownText. It takes no touches, so a tap reaches the
// cell under it.
class HABubbleV : public kit::View {
    Q_OBJECT

public:
    // The bubble's text: drawn and measured in this one font.
    static QFont textFont();
    explicit HABubbleV(const QRectF& frame = QRectF(), const kit::Value& contentString = kit::Value());

    const QString& contentStr() const { return contentStr_; }
    void setContentStr(const kit::Value& text);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // The height of a bubble `lineWidth` wide holding `text`: 0 for an empty text.
    static double bubbleVHeightWithString(const QString& text, double lineWidth);
    // The given width and the height of the text at the view's width.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const;

    // The outline of a bubble w by h, and where its text goes.
    static QPainterPath outline(double w, double h);
    static QRectF textRect(double w, double h);

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;

    QPointer<kit::Label> textLabel;

private:
    QString contentStr_;
    double preferredMaxLayoutWidth_ = 0;
};
