#pragma once

#include "Control.h"
#include "Image.h"

#include <QFont>

#include <vector>

namespace kit {

// A row of segments, each a title or a picture, of which one is selected (or none: -1). A tap on
// a segment selects it and sends ValueChanged; a momentary control only flashes the tapped
// segment. Drawn in the tint colour: an outline, dividers, and the selected segment filled.
class SegmentedControl : public Control {
    Q_OBJECT

public:
    static constexpr int NoSegment = -1;

    explicit SegmentedControl(const QRectF& frame = QRectF());
    explicit SegmentedControl(const QStringList& titles, const QRectF& frame = QRectF());

    int numberOfSegments() const { return static_cast<int>(segments_.size()); }
    void insertSegmentWithTitle(const QString& title, int index);
    void insertSegmentWithImage(const Image& image, int index);
    QString titleForSegmentAtIndex(int index) const;
    void setTitle(const QString& title, int index);
    void setImage(const Image& image, int index);
    bool isEnabledForSegmentAtIndex(int index) const;
    using Control::setEnabled;
    void setEnabled(bool enabled, int index);
    void setWidth(double width, int index);

    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary);
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);
    QFont font() const { return font_; }
    void setFont(const QFont& font);

    // Where segment `index` lies in the control.
    QRectF rectForSegmentAtIndex(int index) const;
    int segmentAtPoint(const QPointF& point) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Segment {
        QString title;
        Image image;
        bool enabled = true;
        double width = 0;
    };
    bool valid(int index) const { return index >= 0 && index < numberOfSegments(); }

    std::vector<Segment> segments_;
    int selected_ = NoSegment;
    int pressed_ = NoSegment;
    bool momentary_ = false;
    QColor tint_ = QColor(0, 122, 255);
    QFont font_;
};

}  // namespace kit
