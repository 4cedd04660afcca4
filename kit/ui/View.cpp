#include "View.h"

#include "GestureRecognizer.h"
#include "KeptPicture.h"
#include "Keyboard.h"
#include "RoundedBox.h"
#include "ViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace kit {

namespace {

constexpr QEvent::Type kLayoutEvent = static_cast<QEvent::Type>(QEvent::User + 101);

}  // namespace

// The views that asked for their layout, laid out at the next turn of the event loop by one posted
// event: an event posted on the main thread wakes the event loop through its pipe, and a screen
// of rows asks for dozens of layouts a turn. Views live on the main thread, and so does this.
class LayoutQueue : public QObject {
public:
    static LayoutQueue& shared()
    {
        static LayoutQueue queue;
        // The application's end drops its posted events: a later application starts afresh.
        static const bool forgets = (qAddPostRoutine([] {
                                         queue.posted_ = false;
                                         queue.waiting_.clear();
                                     }),
                                     true);
        Q_UNUSED(forgets);
        return queue;
    }

    void add(View* view)
    {
        waiting_.emplace_back(view);
        if (!posted_) {
            posted_ = true;
            QCoreApplication::postEvent(this, new QEvent(kLayoutEvent));
        }
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kLayoutEvent)
            return QObject::event(event);
        // A layout that asks for another is served at the next turn, as a posted event would be.
        posted_ = false;
        const std::vector<QPointer<View>> waiting = std::exchange(waiting_, {});
        for (const QPointer<View>& view : waiting) {
            if (view)
                view->layOutIfPending();
        }
        return true;
    }

private:
    std::vector<QPointer<View>> waiting_;
    bool posted_ = false;
};

View* enclosingView(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* v = dynamic_cast<View*>(w))
            return v;
    }
    return nullptr;
}

View::View(const QRectF& frame) : QWidget(nullptr), frame_(frame)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    applyGeometry();
}

View::~View()
{
    for (const auto& g : gestures_)
        g->attach(nullptr);
    // A part that goes leaves its place to be painted again (unless its holder goes first).
    if (drawnBySuperview_ && !hidden_)
        partChanged(bounds());
}

void View::applyGeometry()
{
    const QRect r = alignedRect(frame_);
    if (geometry() != r)
        setGeometry(r);
}

void View::setFrame(const QRectF& frame)
{
    if (drawnBySuperview_ && frame == frame_)
        return;
    // A part shown is painted again where it was and where it goes.
    const bool shownPart = drawnBySuperview_ && !hidden_;
    if (shownPart)
        partChanged(bounds());
    const QSizeF oldSize = frame_.size();
    frame_ = frame;
    applyGeometry();
    if (oldSize != frame.size()) {
        if (kept_)
            kept_->drop();
        autoresize(oldSize, frame.size());
        updateMask();
        setNeedsLayout();
    }
    if (shownPart)
        partChanged(bounds());
}

void View::setCenter(const QPointF& center)
{
    QRectF f = frame_;
    f.moveCenter(center);
    setFrame(f);
}

namespace {

// Where a widget's own (0, 0) lies in its window, keeping the fractions of view frames.
QPointF originInWindow(const QWidget* widget)
{
    QPointF origin;
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto* v = dynamic_cast<const View*>(w))
            origin += v->frame().topLeft();
        else
            origin += QPointF(w->pos());
    }
    return origin;
}

}  // namespace

QPointF View::convertPointToView(const QPointF& point, const View* target) const
{
    const QPointF inWindow = point + originInWindow(this);
    return target ? inWindow - originInWindow(target) : inWindow;
}

QRectF View::convertRectToView(const QRectF& rect, const View* target) const
{
    return QRectF(convertPointToView(rect.topLeft(), target), rect.size());
}

void View::addSubview(View* view)
{
    if (!view || view == this)
        return;
    QWidget* container = subviewContainer();
    if (view->parentWidget() != container)
        view->setParent(container);
    view->raise();
    view->applyGeometry();
    view->setVisible(!view->hidden_ && !view->drawnBySuperview_);
}

void View::insertSubview(View* view, int index)
{
    if (!view || view == this)
        return;
    const std::vector<View*> current = subviews();
    addSubview(view);
    if (index >= 0 && static_cast<size_t>(index) < current.size()) {
        View* above = current[static_cast<size_t>(index)];
        if (above != view)
            view->stackUnder(above);
    }
}

void View::insertSubviewBelow(View* view, View* sibling)
{
    addSubview(view);
    if (sibling && sibling != view && sibling->parentWidget() == view->parentWidget())
        view->stackUnder(sibling);
}

void View::removeFromSuperview()
{
    if (!parentWidget())
        return;
    // An input inside that is being edited leaves the window with it: it gives up the keyboard,
    // which would otherwise stay up over the screens that follow (a screen pushed over a form)
    // and take their taps.
    Keyboard::endEditing(this, true);
    hide();
    setParent(nullptr);
}

void View::bringSubviewToFront(View* view)
{
    if (view && view->parentWidget() == subviewContainer())
        view->raise();
}

View* View::superview() const
{
    return parentWidget() ? enclosingView(parentWidget()) : nullptr;
}

std::vector<View*> View::subviews() const
{
    std::vector<View*> out;
    const QWidget* container = const_cast<View*>(this)->subviewContainer();
    const QObjectList& children = container->children();
    out.reserve(static_cast<size_t>(children.size()));
    // Through the meta-object, which costs a fraction of a dynamic_cast: a layout walks the
    // subviews of every view on its way down.
    for (QObject* child : children) {
        if (auto* v = qobject_cast<View*>(child))
            out.push_back(v);
    }
    return out;
}

bool View::isDescendantOfView(const View* view) const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v == view)
            return true;
    }
    return false;
}

Window* View::window() const
{
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<const Window*>(w))
            return const_cast<Window*>(win);
    }
    return nullptr;
}

View* View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return this;
    for (View* child : subviews()) {
        if (View* found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void View::setAlpha(double alpha)
{
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    if (drawnBySuperview_) {
        // Applied as its holder draws it.
        if (!hidden_)
            partChanged(bounds());
        return;
    }
    updateEffect();
    setAttribute(Qt::WA_TransparentForMouseEvents, !userInteractionEnabled_ || alpha_ < 0.01);
}

void View::updateEffect()
{
    if (alpha_ >= 0.999) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha_);
}

void View::setHidden(bool hidden)
{
    if (drawnBySuperview_) {
        if (hidden_ != hidden) {
            hidden_ = hidden;
            partChanged(bounds());
        }
        return;
    }
    hidden_ = hidden;
    if (parentWidget() || isWindow())
        setVisible(!hidden);
}

void View::setClipsToBounds(bool clips)
{
    clipsToBounds_ = clips;
    updateMask();
}

void View::setLayer(const Layer& layer)
{
    layer_ = layer;
    updateMask();
    update();
}

void View::setCornerRadius(double radius)
{
    layer_.cornerRadius = radius;
    updateMask();
    update();
}

void View::setBorder(double width, const QColor& color)
{
    layer_.borderWidth = width;
    layer_.borderColor = color;
    update();
}

void View::setContentMode(ContentMode mode)
{
    contentMode_ = mode;
    update();
}

void View::updateMask()
{
    const bool clipRound = (layer_.masksToBounds || clipsToBounds_) && layer_.cornerRadius > 0;
    if (!clipRound || clipsRoundItself()) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), layer_.cornerRadius, layer_.cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void View::drawRect(QPainter&, const QRectF&) {}

bool View::drawsContent() const
{
    // A plain view's drawRect draws nothing; a subclass's may.
    return typeid(*this) != typeid(View);
}

void View::drawBackground(QPainter& painter, const QRectF& rect) const
{
    if (backgroundColor_.alpha() == 0)
        return;
    const double radius = layer_.cornerRadius;
    const QTransform transform = painter.deviceTransform();
    if (radius > 0) {
        if (drawRoundedGround(painter, rect, radius, backgroundColor_))
            return;
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, backgroundColor_);
        return;
    }
    // Edges on whole device pixels need no antialiasing, which would cost more than the fill.
    const QRectF device = transform.mapRect(rect);
    const bool whole = transform.type() <= QTransform::TxScale && QRectF(device.toRect()) == device;
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    if (whole && smooth)
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, backgroundColor_);
    if (whole && smooth)
        painter.setRenderHint(QPainter::Antialiasing, true);
}

void View::drawBorder(QPainter& painter, const QRectF& rect) const
{
    const double radius = layer_.cornerRadius;
    if (radius > 0 && drawRoundedBox(painter, rect, radius, layer_.borderColor, layer_.borderWidth))
        return;
    strokeBorder(painter, rect, radius, layer_.borderColor, layer_.borderWidth);
}

void View::paintEvent(QPaintEvent* event)
{
    // What was asked is painted now (and a change asked while this paints is asked anew).
    asked_ = QRect();
    // Rows are full of views that draw nothing (holders of other views, empty labels); making a
    // painter for each costs more than the check.
    const bool border = layer_.borderWidth > 0 && layer_.borderColor.alpha() > 0;
    if (backgroundColor_.alpha() == 0 && !border && !hasParts_ && !drawsContent())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF exposed(event->rect());
    drawWhole(painter, exposed);
    if (hasParts_)
        drawPartsOverKeptPictures(painter, exposed, QPointF(), 1.0);
}

void View::drawWhole(QPainter& painter, const QRectF& exposed)
{
    if (!kept_) {
        drawContent(painter, exposed);
        return;
    }
    // An opaque rectangle is kept opaque, so that a copy writes its pixels rather than blends them.
    const bool opaque = backgroundColor_.alpha() == 255 && layer_.cornerRadius <= 0;
    kept_->draw(painter, bounds(), opaque ? backgroundColor_ : QColor(Qt::transparent), [&](QPainter& into) {
        // Into the picture: the whole view.
        drawContent(into, &into == &painter ? exposed : bounds());
    });
}

void View::drawContent(QPainter& painter, const QRectF& exposed)
{
    const QRectF r = bounds();
    drawBackground(painter, r);
    const bool border = layer_.borderWidth > 0 && layer_.borderColor.alpha() > 0;
    // What drawRect leaves set on the painter is undone for what is drawn after it.
    const bool more = border || hasParts_;
    if (more)
        painter.save();
    drawRect(painter, r);
    if (more)
        painter.restore();
    if (border)
        drawBorder(painter, r);
    if (hasParts_)
        drawParts(painter, exposed);
}

void View::drawParts(QPainter& painter, const QRectF& exposed)
{
    for (QObject* child : children()) {
        auto* part = qobject_cast<View*>(child);
        if (part && part->drawnBySuperview_ && !part->hidden_ && !part->drawnOverKeptPicture_ &&
            part->frame_.intersects(exposed))
            part->drawAsPart(painter, QPointF(), exposed.translated(-part->frame_.topLeft()), 1.0, false);
    }
}

void View::drawPartsOverKeptPictures(QPainter& painter, const QRectF& exposed, const QPointF& offset, double alpha)
{
    for (QObject* child : children()) {
        auto* part = qobject_cast<View*>(child);
        if (!part || !part->drawnBySuperview_ || part->hidden_ || !part->frame_.intersects(exposed))
            continue;
        const QRectF inPart = exposed.translated(-part->frame_.topLeft());
        if (part->drawnOverKeptPicture_)
            part->drawAsPart(painter, offset, inPart, alpha, true);
        else if (part->hasParts_)
            part->drawPartsOverKeptPictures(painter, inPart, offset + part->frame_.topLeft(), alpha * part->alpha_);
    }
}

void View::drawAsPart(QPainter& painter, const QPointF& offset, const QRectF& exposed, double alpha, bool withPartsOver)
{
    painter.save();
    painter.translate(offset + frame_.topLeft());
    // Within its frame, and within its rounded corners when it clips to them, as a widget would be.
    if (const QRegion shape = mask(); !shape.isEmpty())
        painter.setClipRegion(shape, Qt::IntersectClip);
    else
        painter.setClipRect(bounds(), Qt::IntersectClip);
    if (alpha * alpha_ < 1)
        painter.setOpacity(painter.opacity() * alpha * alpha_);
    drawWhole(painter, exposed);
    if (withPartsOver && hasParts_)
        drawPartsOverKeptPictures(painter, exposed, QPointF(), 1.0);
    painter.restore();
}

void View::update()
{
    if (kept_)
        kept_->drop();
    if (!drawnBySuperview_)
        ask(rect());
    else if (!hidden_)
        partChanged(bounds());
}

void View::update(const QRect& rect)
{
    if (kept_)
        kept_->drop();
    if (!drawnBySuperview_)
        ask(rect);
    else if (!hidden_)
        partChanged(QRectF(rect));
}

void View::ask(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    // A widget that does not show drops what is asked of it and is painted whole when it shows.
    if (!isVisible() || !updatesEnabled()) {
        QWidget::update(rect);
        return;
    }
    const QRect whole = asked_.united(rect);
    if (whole == asked_)
        return;
    asked_ = whole;
    QWidget::update(whole);
}

View* View::holder() const
{
    return qobject_cast<View*>(parentWidget());
}

void View::partChanged(const QRectF& rect)
{
    if (View* up = holder())
        up->placeChanged(rect.translated(frame_.topLeft()), drawnOverKeptPicture_);
}

void View::placeChanged(const QRectF& rect, bool over)
{
    if (kept_ && !over)
        kept_->drop();
    if (!drawnBySuperview_) {
        ask(rect.toAlignedRect());
        return;
    }
    // A hidden part shows nothing of its parts.
    if (hidden_)
        return;
    if (View* up = holder())
        up->placeChanged(rect.translated(frame_.topLeft()), over || drawnOverKeptPicture_);
}

void View::setDrawnBySuperview(bool drawn)
{
    if (drawn == drawnBySuperview_)
        return;
    if (drawnBySuperview_ && !hidden_)
        partChanged(bounds());
    drawnBySuperview_ = drawn;
    if (drawn) {
        hide();
        if (View* up = holder())
            up->hasParts_ = true;
        if (!hidden_)
            partChanged(bounds());
    } else {
        updateEffect();
        if (parentWidget())
            setVisible(!hidden_);
    }
}

void View::setDrawnOverKeptPicture(bool over)
{
    if (over == drawnOverKeptPicture_)
        return;
    // It leaves or joins the kept pictures of its holders.
    if (drawnBySuperview_ && !hidden_) {
        if (View* up = holder())
            up->placeChanged(frame_, false);
    }
    drawnOverKeptPicture_ = over;
}

void View::setKeepsDrawnPicture(bool keeps)
{
    if (keeps && !kept_)
        kept_ = std::make_unique<KeptPicture>();
    else if (!keeps)
        kept_.reset();
}

bool View::hasKeptPicture() const
{
    return kept_ && kept_->isKept();
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize from outside (a window) keeps the frame in step with the widget.
    const QRect r = alignedRect(frame_);
    if (r.size() != size()) {
        if (kept_)
            kept_->drop();
        const QSizeF old = frame_.size();
        frame_.setSize(QSizeF(size()));
        autoresize(old, frame_.size());
        updateMask();
        setNeedsLayout();
    }
}

void View::autoresize(const QSizeF& oldSize, const QSizeF& newSize)
{
    if (!autoresizesSubviews_ || oldSize == newSize || oldSize.isEmpty())
        return;
    const double dw = newSize.width() - oldSize.width();
    const double dh = newSize.height() - oldSize.height();
    for (View* child : subviews()) {
        const unsigned m = child->autoresizingMask_;
        if (m == AutoresizingNone)
            continue;
        QRectF f = child->frame_;
        // Share the change among the flexible parts in proportion to their sizes.
        auto distribute = [](double delta, bool flexA, double a, bool flexB, double b, bool flexC, double c,
                             double& outA, double& outB) {
            const double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
            const int count = int(flexA) + int(flexB) + int(flexC);
            if (count == 0)
                return;
            auto share = [&](bool flex, double v) {
                if (!flex)
                    return 0.0;
                return total > 0 ? delta * v / total : delta / count;
            };
            outA = share(flexA, a);
            outB = share(flexB, b);
        };
        double dLeft = 0, dWidth = 0;
        distribute(dw, m & FlexibleLeftMargin, f.left(), m & FlexibleWidth, f.width(), m & FlexibleRightMargin,
                   oldSize.width() - f.right(), dLeft, dWidth);
        double dTop = 0, dHeight = 0;
        distribute(dh, m & FlexibleTopMargin, f.top(), m & FlexibleHeight, f.height(), m & FlexibleBottomMargin,
                   oldSize.height() - f.bottom(), dTop, dHeight);
        f = QRectF(f.left() + dLeft, f.top() + dTop, std::max(0.0, f.width() + dWidth),
                   std::max(0.0, f.height() + dHeight));
        child->setFrame(f);
    }
}

void View::setNeedsLayout()
{
    markAncestorsForLayout();
    if (layoutPending_)
        return;
    layoutPending_ = true;
    LayoutQueue::shared().add(this);
}

void View::layOutIfPending()
{
    if (layoutPending_ && !inLayout_) {
        layoutPending_ = false;
        inLayout_ = true;
        layoutSubviews();
        inLayout_ = false;
    }
}

void View::markAncestorsForLayout()
{
    // A view whose subtree waits has ancestors that know it, so the walk stops at the first.
    for (View* v = superview(); v && !v->subtreeLayoutPending_; v = v->superview())
        v->subtreeLayoutPending_ = true;
}

void View::layoutIfNeeded()
{
    layOutIfPending();
    // Only into the subtrees that wait: a screen of rows has hundreds of views, and most turns
    // lay out none of them.
    if (subtreeLayoutPending_) {
        subtreeLayoutPending_ = false;
        for (View* child : subviews())
            child->layoutIfNeeded();
    }
    if (layoutPending_ || subtreeLayoutPending_)
        markAncestorsForLayout();
}

bool View::event(QEvent* event)
{
    // A view moved under another that waits for its layout tells its new ancestors.
    if (event->type() == QEvent::ParentChange && (layoutPending_ || subtreeLayoutPending_))
        markAncestorsForLayout();
    // A part shows in its new holder, or at its new place in the order.
    if (drawnBySuperview_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::ZOrderChange)) {
        if (View* up = holder(); up && event->type() == QEvent::ParentChange)
            up->hasParts_ = true;
        if (!hidden_)
            partChanged(bounds());
    }
    // A part taken away leaves its place (one deleted has said so itself, and is no view any more).
    if (event->type() == QEvent::ChildRemoved && hasParts_) {
        auto* part = qobject_cast<View*>(static_cast<QChildEvent*>(event)->child());
        if (part && part->drawnBySuperview_ && !part->hidden_)
            placeChanged(part->frame_, part->drawnOverKeptPicture_);
    }
    return QWidget::event(event);
}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    return frame_.size();
}

void View::sizeToFit()
{
    setSize(sizeThatFits(frame_.size()));
}

QImage View::renderToImage()
{
    layoutIfNeeded();
    return grab().toImage();
}

Responder* View::nextResponder() const
{
    if (controller_)
        return controller_;
    return superview();
}

void View::setUserInteractionEnabled(bool enabled)
{
    userInteractionEnabled_ = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled || alpha_ < 0.01);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    if (!recognizer)
        return;
    recognizer->attach(this);
    gestures_.push_back(recognizer);
}

bool View::feedGestures(QMouseEvent* event)
{
    if (gestures_.empty())
        return false;
    const auto copy = gestures_;  // a recognizer's action may change the list
    bool any = false;
    for (const auto& g : copy) {
        if (g->isEnabled())
            any = g->handleMouseEvent(event) || any;
    }
    return any;
}

void View::mousePressEvent(QMouseEvent* event)
{
    if (feedGestures(event))
        event->accept();
    else
        event->ignore();
}

void View::mouseMoveEvent(QMouseEvent* event)
{
    if (feedGestures(event))
        event->accept();
    else
        event->ignore();
}

void View::mouseReleaseEvent(QMouseEvent* event)
{
    if (feedGestures(event))
        event->accept();
    else
        event->ignore();
}

void View::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press in quick succession: to the recognizers it is just another press.
    if (feedGestures(event))
        event->accept();
    else
        event->ignore();
}

}  // namespace kit
