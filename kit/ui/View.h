#pragma once

#include "Geometry.h"
#include "Responder.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QPainter;

namespace kit {

class ViewController;
class GestureRecognizer;
class KeptPicture;
class LayoutQueue;
class Window;

// The look of a view's own rectangle: rounded corners, a border and a shadow, drawn by the
// view itself. With masksToBounds the view's content is clipped to the rounded shape.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    QColor borderColor = QColor(0, 0, 0);
    bool masksToBounds = false;
    QColor shadowColor = QColor(0, 0, 0);
    double shadowOpacity = 0;
    QPointF shadowOffset = QPointF(0, -3);
    double shadowRadius = 3;
};

// A rectangle of the screen, in points, on a QWidget. Views form a tree: a view's subviews are
// its child widgets, drawn over it in order. The frame is kept exactly as given (fractions
// included) and the widget sits on the rounded rectangle. A view draws its background colour,
// its layer (corners, border) and then whatever drawRect() paints.
//
// Touches: a hidden view, a view with user interaction off, or one with alpha below 0.01 is
// skipped by hit testing, with its subviews; a view that does not handle a touch passes it to
// its superview.
class View : public QWidget, public Responder {
    Q_OBJECT

public:
    enum AutoresizingMask : unsigned {
        AutoresizingNone = 0,
        FlexibleLeftMargin = 1u << 0,
        FlexibleWidth = 1u << 1,
        FlexibleRightMargin = 1u << 2,
        FlexibleTopMargin = 1u << 3,
        FlexibleHeight = 1u << 4,
        FlexibleBottomMargin = 1u << 5,
    };
    enum class ContentMode {
        ScaleToFill,
        ScaleAspectFit,
        ScaleAspectFill,
        Redraw,
        Center,
        Top,
        Bottom,
        Left,
        Right,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
    };

    explicit View(const QRectF& frame = QRectF());
    ~View() override;

    // Geometry, in the superview's coordinates (frame) or the view's own (bounds).
    QRectF frame() const { return frame_; }
    virtual void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }
    QPointF center() const { return frame_.center(); }
    void setCenter(const QPointF& center);
    void setSize(const QSizeF& size) { setFrame(QRectF(frame_.topLeft(), size)); }
    void setOrigin(const QPointF& origin) { setFrame(QRectF(origin, frame_.size())); }
    QPointF convertPointToView(const QPointF& point, const View* target) const;
    QRectF convertRectToView(const QRectF& rect, const View* target) const;

    // The tree.
    virtual void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    // Ends editing of an input inside (the view itself included) first, as leaving the window does.
    void removeFromSuperview();
    void bringSubviewToFront(View* view);
    View* superview() const;
    std::vector<View*> subviews() const;
    bool isDescendantOfView(const View* view) const;
    Window* window() const;
    // The view itself or the first view below it (depth first) with the tag.
    View* viewWithTag(int tag);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Look.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    const Layer& layer() const { return layer_; }
    void setLayer(const Layer& layer);
    void setCornerRadius(double radius);
    void setBorder(double width, const QColor& color);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Whether the view covers every pixel of its frame with opaque colour (an opaque background
    // on a frame of whole points, or a drawRect that fills it): the views under it are then not
    // painted where it lies. Off by default; a view that is not wholly opaque must not claim it.
    // An opaque view inside another's bounds leaves the outer view a clip that is a region, not a
    // rectangle, and Qt copies pictures into such a clip many times slower.
    bool isOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }
    void setOpaque(bool opaque) { setAttribute(Qt::WA_OpaquePaintEvent, opaque); }
    // Called when the view must repaint itself (its layer and background are already drawn).
    virtual void drawRect(QPainter& painter, const QRectF& rect);
    // Whether drawRect draws anything now. A view that draws nothing at all (no ground, border or
    // parts either) is not painted, and takes no painter: a plain view without a ground, a label
    // without text. A view that draws in drawRect answers true unless it knows better.
    virtual bool drawsContent() const;
    // Whether the view draws its own rounded corners, smoothly, when it clips to them (a picture
    // does): it then takes no widget mask, whose one-bit edge would cut its smooth one into steps.
    virtual bool clipsRoundItself() const { return false; }
    // The background colour in `rect`, within the corner radius (what a paint draws before
    // drawRect).
    void drawBackground(QPainter& painter, const QRectF& rect) const;
    // Asks for the view to be painted again because what it shows changed: a kept picture of it
    // goes, and a part's place is painted again by the widget that paints it. kit's views ask
    // through these, which hide QWidget's.
    using QWidget::update;
    void update();
    void update(const QRect& rect);
    void setNeedsDisplay() { update(); }

    // Parts. A view drawn by its superview is a part of the superview's drawing rather than a
    // widget that paints itself: a row of many texts is then painted by one widget, not by one per
    // text (Qt's paint of each widget costs more than a short text). A part keeps its frame, look
    // and content; it is hidden or shown as any view, takes no touches, and its subviews are drawn
    // with it when they are parts too. It is painted as it would paint itself (background, corners'
    // clip, drawRect, border, alpha), in its superview's order, above what the superview draws and
    // below the superview's subviews that paint themselves. Every change to it through kit (its
    // text, look, frame or visibility) paints its place again. A part's superview holds its
    // subviews itself (not a scroll view).
    bool isDrawnBySuperview() const { return drawnBySuperview_; }
    void setDrawnBySuperview(bool drawn);
    // A part drawn at each paint over the kept picture of the views that draw it, and never into it:
    // what changes while the rest stays (a countdown's digits). Its changes leave their pictures as
    // they are.
    bool isDrawnOverKeptPicture() const { return drawnOverKeptPicture_; }
    void setDrawnOverKeptPicture(bool over);

    // The kept picture. A view told so keeps what it draws (background, drawRect, border and parts)
    // as one picture at the device scale and fraction of a device pixel it is drawn at, and only
    // copies it while it stays the same; any change to the view or to a part it draws drops it. It
    // is made once the view was painted twice alike, so a view only scrolled past never makes one.
    // Over an opaque background without rounded corners the copy is exactly what a paint gives, and
    // only its bands with ink are copied (see KeptPicture). For a view drawn many times between its
    // changes, with more to draw than a copy of its pixels: a row of texts on a list that counts
    // down. Not for a view that changes at every paint, nor for a large one (the picture is kept for
    // as long as the view shows the same).
    bool keepsDrawnPicture() const { return kept_ != nullptr; }
    void setKeepsDrawnPicture(bool keeps);
    // Whether a picture is kept now (for tests).
    bool hasKeptPicture() const;

    // Touches.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // Lays out the subviews; called after the size changed and after setNeedsLayout(), once
    // per turn of the event loop, or at once by layoutIfNeeded().
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    // Lays out this view and every view below it that waits for its layout.
    void layoutIfNeeded();
    virtual QSizeF sizeThatFits(const QSizeF& size) const;
    void sizeToFit();

    // The view and its subviews drawn into an image at the screen's scale.
    QImage renderToImage();

    // The chain: the controller whose root view this is, else the superview.
    Responder* nextResponder() const override;
    ViewController* viewController() const { return controller_; }

    // For controllers only: marks this view as the root view of `controller`.
    void setOwningController(ViewController* controller) { controller_ = controller; }

protected:
    friend class LayoutQueue;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // The widget that receives subviews: the view itself, or a content widget inside it
    // (scroll views put their subviews into a moving content view).
    virtual QWidget* subviewContainer() { return this; }
    void applyGeometry();
    // Sets or clears the widget mask the view's rounded clipping needs.
    void updateMask();

private:
    void drawBorder(QPainter& painter, const QRectF& rect) const;
    // Everything the view draws but the parts drawn over kept pictures, through the kept picture
    // when it keeps one; `exposed` is in the view's coordinates.
    void drawWhole(QPainter& painter, const QRectF& exposed);
    void drawContent(QPainter& painter, const QRectF& exposed);
    void drawParts(QPainter& painter, const QRectF& exposed);
    // The parts drawn over kept pictures below this view, whose origin is `offset` in the painter's
    // coordinates and whose part holders between have `alpha` together.
    void drawPartsOverKeptPictures(QPainter& painter, const QRectF& exposed, const QPointF& offset, double alpha);
    // The part at its frame from `offset` (its superview's origin in the painter's coordinates);
    // `exposed` is in the part's coordinates.
    void drawAsPart(QPainter& painter, const QPointF& offset, const QRectF& exposed, double alpha, bool withPartsOver);
    // The superview that draws this part.
    View* holder() const;
    // `rect` of this part (its coordinates) changed: its holders drop what they kept of it and
    // its place is painted again.
    void partChanged(const QRectF& rect);
    // `rect` (this view's coordinates) shows a part that changed; `over`: the part is drawn over
    // kept pictures.
    void placeChanged(const QRectF& rect, bool over);
    // Asks for `rect` of the widget to be painted again, unless it lies within what was asked for
    // since the last paint.
    void ask(const QRect& rect);
    void markAncestorsForLayout();
    // Lays out the view itself when it waits for its layout.
    void layOutIfPending();
    void autoresize(const QSizeF& oldSize, const QSizeF& newSize);
    void updateEffect();
    bool feedGestures(QMouseEvent* event);

    QRectF frame_;
    int tag_ = 0;
    QColor backgroundColor_ = QColor(0, 0, 0, 0);
    double alpha_ = 1.0;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    Layer layer_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool layoutPending_ = false;
    // A view below this one waits for its layout.
    bool subtreeLayoutPending_ = false;
    bool inLayout_ = false;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    ViewController* controller_ = nullptr;
    bool drawnBySuperview_ = false;
    bool drawnOverKeptPicture_ = false;
    // Some subview is (or was) a part.
    bool hasParts_ = false;
    std::unique_ptr<KeptPicture> kept_;
    // What is asked to be painted again since the last paint, as one rectangle: the widget system
    // keeps what is asked as a region, which grows by a rectangle (and costs more) with each change
    // of a part, while a row's new fill changes a dozen parts inside a place asked for at once.
    QRect asked_;
};

// Finds the nearest View ancestor of a widget (or the widget itself).
View* enclosingView(QWidget* widget);

}  // namespace kit
