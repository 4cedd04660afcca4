#pragma once

#include "View.h"
#include "Tween.h"
#include "kit/foundation/Timer.h"

#include <QFont>
#include <QPointer>

#include <functional>
#include <vector>

namespace kit {

class ActivityIndicator;
class Label;

// An overlay attached to one view (or the window): it covers the view, takes its touches, and
// shows a rounded translucent box in the middle with a spinner, a custom view (a notice icon, an
// animation) or nothing, above a label and a wrapped details text. It fades in and out over
// 0.3 seconds on the process clock and can hide itself after a delay; when hidden it stays in
// its superview unless removeFromSuperViewOnHide, in which case it also deletes itself.
class AttachedHUD : public View {
    Q_OBJECT

public:
    enum class Mode { Indeterminate, CustomView, Text };
    static constexpr double kAnimationDuration = 0.3;

    // An overlay for `view` (the key window when null), the size of its bounds. show() adds it to
    // the view unless it was put somewhere already.
    explicit AttachedHUD(View* view);
    ~AttachedHUD() override;

    // Adds a new overlay to the view and shows it; it removes itself when hidden.
    static AttachedHUD* showHUDAddedTo(View* view, bool animated = true);
    // Hides the front overlay of the view (which then removes itself); false when it has none.
    static bool hideHUDForView(View* view, bool animated = true);
    static AttachedHUD* HUDForView(View* view);
    static std::vector<AttachedHUD*> allHUDsForView(View* view);

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    // Shown, and not on its way out.
    bool isShown() const { return shown_; }

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QString labelText() const { return labelText_; }
    void setLabelText(const QString& text);
    QString detailsLabelText() const { return detailsText_; }
    void setDetailsLabelText(const QString& text);
    QFont labelFont() const { return labelFont_; }
    QFont detailsLabelFont() const { return detailsFont_; }
    void setDetailsLabelFont(const QFont& font);
    QColor labelColor() const { return labelColor_; }
    QColor detailsLabelColor() const { return detailsColor_; }
    // Shown in CustomView mode; the overlay owns it.
    View* customView() const { return customView_; }
    void setCustomView(View* view);
    // The box's colour (translucent black unless set); the overlay's own is its background colour.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Darkens the view beneath around the box.
    bool dimBackground() const { return dim_; }
    void setDimBackground(bool dim);
    bool removeFromSuperViewOnHide = false;
    double margin = 20;
    double boxCornerRadius = 10;
    double xOffset = 0;
    double yOffset = 0;
    QSizeF minSize;
    bool square = false;
    // Runs once the overlay has hidden.
    std::function<void()> completionBlock;

    // Where the box is, in the overlay's coordinates.
    QRectF boxRect() const { return box_; }
    ActivityIndicator* indicator() const { return indicator_; }

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fadeTo(double target, const std::function<void()>& done);
    void hidden();

    QPointer<View> host_;
    Mode mode_ = Mode::Indeterminate;
    QString labelText_;
    QString detailsText_;
    QFont labelFont_;
    QFont detailsFont_;
    QColor labelColor_ = QColor(255, 255, 255);
    QColor detailsColor_ = QColor(255, 255, 255);
    QPointer<View> customView_;
    QColor color_ = QColor(0, 0, 0, 204);
    bool dim_ = false;
    bool shown_ = false;
    QRectF box_;
    ActivityIndicator* indicator_;
    Label* label_;
    Label* details_;
    Tween fade_;
    Ref<Timer> delayedHide_;
};

}  // namespace kit
