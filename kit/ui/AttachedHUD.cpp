/*
 * Covers a host view with an overlay that takes mouse presses and draws a rounded box around a
 * spinner or custom view, a label and details. Setters store a value and ask for layout or a
 * repaint; layoutSubviews then measures the texts, sizes box_ and places the children, and
 * drawRect paints that same box_. show() and hide() steer one shared fade and one optional timer,
 * and both first cancel a pending delayed hide. shown_ turns false as soon as hiding starts, while
 * hidden() finishes the job after the fade.
 */
#include "AttachedHUD.h"

#include "ActivityIndicator.h"
#include "Font.h"
#include "Label.h"
#include "TextMeasurer.h"
#include "Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <algorithm>

namespace kit {

namespace {

constexpr double kHUDPadding = 4;  // between the indicator, the label and the details

View* orKeyWindow(View* view)
{
    return view ? view : Window::keyWindow();
}

}  // namespace

// With neither a view nor a key window the overlay takes the screen's size and host_ stays null.
// It starts hidden and unattached; show() does the rest.
AttachedHUD::AttachedHUD(View* view)
    : View(orKeyWindow(view) ? orKeyWindow(view)->bounds() : QRectF(QPointF(0, 0), Window::screenSize())),
      host_(orKeyWindow(view)), labelFont_(Font::boldSystem(16)), detailsFont_(Font::boldSystem(12)),
      indicator_(new ActivityIndicator(ActivityIndicator::Style::WhiteLarge)), label_(new Label()),
      details_(new Label())
{
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setHidden(true);
    indicator_->setHidesWhenStopped(true);
    addSubview(indicator_);
    label_->setTextAlignment(Qt::AlignHCenter);
    label_->setFont(labelFont_);
    label_->setTextColor(labelColor_);
    addSubview(label_);
    details_->setTextAlignment(Qt::AlignHCenter);
    details_->setNumberOfLines(0);
    details_->setFont(detailsFont_);
    details_->setTextColor(detailsColor_);
    addSubview(details_);
}

AttachedHUD::~AttachedHUD()
{
    if (delayedHide_)
        delayedHide_->invalidate();
}

AttachedHUD* AttachedHUD::showHUDAddedTo(View* view, bool animated)
{
    View* host = orKeyWindow(view);
    auto* hud = new AttachedHUD(host);
    hud->removeFromSuperViewOnHide = true;
    if (host)
        host->addSubview(hud);
    hud->show(animated);
    return hud;
}

// Looks at direct subviews only, and includes overlays that are hidden or fading out; HUDForView
// filters those by isShown().
std::vector<AttachedHUD*> AttachedHUD::allHUDsForView(View* view)
{
    std::vector<AttachedHUD*> out;
    if (View* host = orKeyWindow(view)) {
        for (View* v : host->subviews()) {
            if (auto* hud = dynamic_cast<AttachedHUD*>(v))
                out.push_back(hud);
        }
    }
    return out;
}

AttachedHUD* AttachedHUD::HUDForView(View* view)
{
    const std::vector<AttachedHUD*> all = allHUDsForView(view);
    // The newest shown one.
    const auto shown = std::find_if(all.rbegin(), all.rend(), [](AttachedHUD* hud) { return hud->isShown(); });
    return shown == all.rend() ? nullptr : *shown;
}

// Hides one overlay per call, so two stacked ones need two calls. An overlay already fading out no
// longer counts as shown and is passed over.
bool AttachedHUD::hideHUDForView(View* view, bool animated)
{
    AttachedHUD* hud = HUDForView(view);
    if (!hud)
        return false;
    hud->removeFromSuperViewOnHide = true;
    hud->hide(animated);
    return true;
}

void AttachedHUD::show(bool animated)
{
    if (delayedHide_)
        delayedHide_->invalidate();
    delayedHide_.reset();
    // host_ is a QPointer, so a host destroyed meanwhile reads as null and the overlay stays
    // unattached.
    if (!superview() && host_)
        host_->addSubview(this);
    if (View* parent = superview())
        setFrame(parent->bounds());
    // Read before shown_ and the hidden flag change below: a repeated show() raises and lays out
    // the overlay but does not restart its fade.
    const bool wasShown = shown_ && !isHidden();
    shown_ = true;
    raise();
    setHidden(false);
    if (mode_ == Mode::Indeterminate)
        indicator_->startAnimating();
    setNeedsLayout();
    layoutIfNeeded();
    if (wasShown)
        return;
    if (animated) {
        // A fade still running keeps its present alpha, so showing again during a fade-out
        // continues from there instead of dropping to 0.02.
        if (!fade_.isRunning())
            setAlpha(0.02);
        fadeTo(1, nullptr);
    } else {
        fade_.stop();
        setAlpha(1);
    }
}

void AttachedHUD::hide(bool animated)
{
    if (delayedHide_)
        delayedHide_->invalidate();
    delayedHide_.reset();
    // A second hide() during the fade-out stops here, so completionBlock does not run twice for
    // one showing.
    if (!shown_)
        return;
    shown_ = false;
    if (animated && !isHidden()) {
        QPointer<AttachedHUD> self(this);
        fadeTo(0, [self] {
            if (self)
                self->hidden();
        });
    } else {
        hidden();
    }
}

// Replaces an earlier delayed hide, and a negative delay counts as 0. The overlay still counts as
// shown until the timer fires.
void AttachedHUD::hide(bool animated, double afterDelay)
{
    if (delayedHide_)
        delayedHide_->invalidate();
    QPointer<AttachedHUD> self(this);
    delayedHide_ = Timer::scheduled(std::max(0.0, afterDelay), false, [self, animated](Timer&) {
        if (self)
            self->hide(animated);
    });
}

void AttachedHUD::hidden()
{
    fade_.stop();
    indicator_->stopAnimating();
    setHidden(true);
    setAlpha(1);
    // Copied first, so the block may replace completionBlock while it runs. Deletion is deferred
    // because this can be running inside a callback of fade_, a member of this object.
    auto completion = completionBlock;
    if (removeFromSuperViewOnHide) {
        removeFromSuperview();
        deleteLater();
    }
    if (completion)
        completion();
}

// Moves the overlay's alpha to `target` from where it is now, on the process clock.
void AttachedHUD::fadeTo(double target, const std::function<void()>& done)
{
    const double from = alpha();
    QPointer<AttachedHUD> self(this);
    fade_.start(kAnimationDuration, [self, from, target, done](double t) {
        if (!self)
            return;
        // For example, a fade to 1 that starts at alpha 0.4 is at 0.7 when t is 0.5.
        self->setAlpha(from + (target - from) * t);
        if (t >= 1 && done)
            done();
    });
}

void AttachedHUD::setMode(Mode mode)
{
    mode_ = mode;
    // While the overlay is not shown the spinner stays still; show() starts it if the mode asks
    // for it.
    if (mode == Mode::Indeterminate && shown_)
        indicator_->startAnimating();
    else if (mode != Mode::Indeterminate)
        indicator_->stopAnimating();
    if (customView_)
        customView_->setHidden(mode != Mode::CustomView);
    setNeedsLayout();
}

void AttachedHUD::setLabelText(const QString& text)
{
    labelText_ = text;
    label_->setText(text);
    setNeedsLayout();
}

void AttachedHUD::setDetailsLabelText(const QString& text)
{
    detailsText_ = text;
    details_->setText(text);
    setNeedsLayout();
}

void AttachedHUD::setDetailsLabelFont(const QFont& font)
{
    detailsFont_ = font;
    details_->setFont(font);
    setNeedsLayout();
}

void AttachedHUD::setCustomView(View* view)
{
    // Setting the same view again must do nothing, since the delete below would destroy the very
    // view being kept. Null just removes the old one.
    if (customView_ == view)
        return;
    delete customView_;
    customView_ = view;
    if (view) {
        addSubview(view);
        view->setHidden(mode_ != Mode::CustomView);
    }
    setNeedsLayout();
}

void AttachedHUD::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void AttachedHUD::setDimBackground(bool dim)
{
    dim_ = dim;
    update();
}

void AttachedHUD::layoutSubviews()
{
    const QRectF b = bounds();
    // Leaves one margin inside and one outside the box on both sides: with margin 20 in a view 320
    // wide, texts get at most 240 and their box 280.
    const double maxWidth = std::max(0.0, b.width() - 4 * margin);
    View* top = nullptr;
    if (mode_ == Mode::Indeterminate)
        top = indicator_;
    else if (mode_ == Mode::CustomView && customView_)
        top = customView_;
    const QSizeF topSize = top ? top->frame().size() : QSizeF(0, 0);

    const double labelW = std::min(TextMeasurer::width(labelText_, labelFont_), maxWidth);
    const double labelH = labelText_.isEmpty() ? 0 : TextMeasurer::lineHeight(labelFont_);
    const QSizeF detailsSize =
        detailsText_.isEmpty() ? QSizeF(0, 0) : TextMeasurer::boundingSize(detailsText_, detailsFont_, maxWidth);
    double w = std::max({topSize.width(), labelW, detailsSize.width()}) + 2 * margin;
    double h = topSize.height() + 2 * margin;
    // A gap is added only between parts that exist. With margin 20, a top view 40 high and a label
    // 20 high, h is 80 + 20 + 4 = 104; without the top view it is 60.
    if (labelH > 0)
        h += labelH + (topSize.height() > 0 ? kHUDPadding : 0);
    if (detailsSize.height() > 0)
        h += detailsSize.height() + (topSize.height() > 0 || labelH > 0 ? kHUDPadding : 0);
    // A long text cannot make the box taller than the view.
    const double maxHeight = std::max(0.0, b.height() - 2 * margin);
    h = std::min(h, maxHeight);
    if (square)
        w = h = std::max(w, h);
    // minSize comes last and so wins over the height cap and square: a 120 by 120 box with a
    // minSize 200 wide becomes 200 by 120.
    w = std::max(w, minSize.width());
    h = std::max(h, minSize.height());
    box_ = QRectF((b.width() - w) / 2 + xOffset, (b.height() - h) / 2 + yOffset, w, h);

    const double contentH = h - 2 * margin;
    const double used = topSize.height() + (labelH > 0 ? labelH + (topSize.height() > 0 ? kHUDPadding : 0) : 0) +
        (detailsSize.height() > 0 ? detailsSize.height() + (topSize.height() > 0 || labelH > 0 ? kHUDPadding : 0) : 0);
    // Spare height is split evenly above and below: 160 of room with 100 used starts the content
    // 30 below the margin. When the box was capped, the content starts right at the margin.
    double y = box_.top() + margin + std::max(0.0, (contentH - used) / 2);
    if (top) {
        top->setFrame(QRectF(box_.center().x() - topSize.width() / 2, y, topSize.width(), topSize.height()));
        y += topSize.height() + kHUDPadding;
    }
    label_->setHidden(labelH == 0);
    if (labelH > 0) {
        label_->setFrame(QRectF(box_.center().x() - labelW / 2, y, labelW, labelH));
        y += labelH + kHUDPadding;
    }
    details_->setHidden(detailsSize.height() == 0);
    if (detailsSize.height() > 0) {
        // Details that do not fit are cut to the room left, and may use half of the bottom margin:
        // with margin 20, they end at least 10 above the box's edge.
        const double room = std::max(0.0, box_.bottom() - margin / 2 - y);
        details_->setFrame(QRectF(box_.center().x() - detailsSize.width() / 2, y, detailsSize.width(),
                                  std::min(detailsSize.height(), room)));
    }
    update();
}

void AttachedHUD::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted before the box, so the darkening, clear at the centre and stronger outwards, lies
    // beneath it.
    if (dim_) {
        QRadialGradient gradient(rect.center(), std::max(rect.width(), rect.height()) / 1.4);
        gradient.setColorAt(0, QColor(0, 0, 0, 0));
        gradient.setColorAt(1, QColor(0, 0, 0, 190));
        painter.fillRect(rect, gradient);
    }
    QPainterPath path;
    path.addRoundedRect(box_, boxCornerRadius, boxCornerRadius);
    painter.fillPath(path, color_);
}

void AttachedHUD::mousePressEvent(QMouseEvent* event)
{
    event->accept();  // the view beneath waits while the overlay is up
}

void AttachedHUD::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace kit
