#pragma once

#include "kit/ui/View.h"

#include <QColor>
#include <QLineF>
#include <QStringList>

#include <vector>

// The three steps of a house-hunting delegation ("安排顾问", "撰写报告", "发送报告") on one line,
// the current one drawn large: steps before it red, steps after it grey.
class HDProgressV : public kit::View {
    Q_OBJECT

public:
    static QStringList defaultTitles();

    // The default titles on a white ground, the last step current.
    explicit HDProgressV(const QRectF& frame);
    HDProgressV(const QRectF& frame, qint64 step);
    HDProgressV(const QRectF& frame, const QStringList& titleArray, qint64 step);

    qint64 stepNum() const { return stepNum_; }
    void setStepNum(qint64 step);
    const QStringList& titleArray() const { return titleArray_; }
    qint64 titleCount() const { return titleArray_.size(); }

    // What one step draws, for a bar `width` wide.
    struct Step {
        QPointF centre;
        double outerRadius = 0;
        double innerRadius = 0;
        QColor colour;
        QColor titleColour;
        QRectF titleRect;
        // The line to the next step; null for the last.
        QLineF segment;
        QColor segmentColour;
    };
    // Nothing for fewer than two titles: the steps need a distance between them.
    static std::vector<Step> steps(double width, qint64 titleCount, qint64 stepNum);

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QStringList titleArray_;
    qint64 stepNum_ = 0;
};
