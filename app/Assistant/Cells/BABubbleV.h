#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QFont>
#include <QPainterPath>
#include <QPointer>

// A speech bubble of the assistant threads: a received message points left (white, dark text),
// a sent one right (green, white text). Its width follows its text; its bottom follows the height
// the cell gives it. A text past CellText::kLongestShownText is shown cut. It takes no touches.
class BABubbleV : public kit::View {
    Q_OBJECT

public:
    // The bubble's text: drawn and measured in this one font.
    static QFont textFont();
    enum Arrow : qint64 { Left = 0, Right = 1 };

    explicit BABubbleV(const QRectF& frame = QRectF(), const kit::Value& contentString = kit::Value());

    const QString& contentStr() const { return contentStr_; }
    void setContentStr(const kit::Value& text);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);
    qint64 arrowPostionType() const { return arrowPostionType_; }
    void setArrowPostionType(qint64 type);

    // The bubble of `text` no wider than `lineWidth`: 10 by 40 for an empty text.
    static QSizeF bubbleVSizeWithString(const QString& text, double lineWidth);
    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const;

    // The outline of a bubble `width` wide (its text's) and `height` high; empty for an arrow
    // other than left or right.
    static QPainterPath outline(qint64 arrow, double width, double height);
    static QRectF textRect(qint64 arrow, const QSizeF& bubble);

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;

    QPointer<kit::Label> textLabel;

private:
    void restyle();
    // The bubble's size, measured when its text or width changes rather than at each paint.
    void measure();

    QString contentStr_;
    double preferredMaxLayoutWidth_ = 0;
    QSizeF size_;
    qint64 arrowPostionType_ = Left;
};
