#pragma once

#include "Control.h"
#include "Image.h"

#include <functional>

namespace kit {

// A row of stars showing a rating: full stars ("xing_p.png") up to the rating and empty ones
// ("xing_n.png") after it, a fractional rating filling part of a star. When editable, a tap or a
// drag on the k-th star sets the rating to k (or k - 0.5 on its left half, with half stars),
// calls the change callback and sends ValueChanged. Setting the rating from code reports nothing.
class StarRating : public Control {
    Q_OBJECT

public:
    explicit StarRating(const QRectF& frame = QRectF(), int numberOfStars = 5);

    double rating() const { return rating_; }
    void setRating(double rating);
    int numberOfStars() const { return stars_; }
    bool allowsHalfStars() const { return halves_; }
    void setAllowsHalfStars(bool allows);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    // The least a person can choose by touch (a tap left of the first star still gives this).
    double minimumRating = 0.5;

    Image emptyStarImage() const { return empty_; }
    void setEmptyStarImage(const Image& image);
    Image fullStarImage() const { return full_; }
    void setFullStarImage(const Image& image);

    std::function<void(StarRating&, double rating)> onRatingChanged;

    // The square a star is drawn in.
    QRectF rectForStarAtIndex(int index) const;
    // The rating a touch at `x` chooses.
    double ratingAtX(double x) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void touched(double x);

    double rating_ = 0;
    int stars_ = 5;
    bool halves_ = false;
    bool editable_ = true;
    Image empty_;
    Image full_;
};

}  // namespace kit
