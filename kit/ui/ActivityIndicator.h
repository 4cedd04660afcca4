#pragma once

#include "View.h"
#include "kit/foundation/Timer.h"

namespace kit {

// The platform's spinner: twelve spokes fading round, one step every twelfth of a second on the
// process clock while animating. Large white (37 points), white or gray (20 points); hidden while
// stopped unless told otherwise.
class ActivityIndicator : public View {
    Q_OBJECT

public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicator(Style style = Style::White);
    ~ActivityIndicator() override;

    Style style() const { return style_; }
    void setStyle(Style style);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Which spoke is brightest now (0..11), for tests.
    int step() const { return step_; }

    static QSizeF sizeForStyle(Style style);
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    Style style_;
    QColor color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    int step_ = 0;
    Ref<Timer> timer_;
};

}  // namespace kit
