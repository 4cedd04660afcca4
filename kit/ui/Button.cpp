/*
 * Keeps a title, a title colour, an image and a background per control state and shows those that
 * fit the current one. The setters write into a map and call refresh, which resolves the values
 * through pick, hands them to the label and the image view, lays both out and asks for a repaint.
 * The background is no subview; drawRect paints it. A state change in Control arrives through
 * stateChanged and takes the same path.
 */
#include "Button.h"

#include "Font.h"
#include "TextMeasurer.h"

#include <QPainter>

namespace kit {

// With Highlighted and Selected both on and values only for Selected and Normal, neither the
// combined key nor Highlighted is found, so Selected's value is returned. A stored value counts
// even when empty: an empty title set for Highlighted hides the title there instead of falling
// back to the normal one.
template <class T>
T Button::pick(const std::map<unsigned, T>& values, unsigned state, const T& fallback)
{
    // The exact state first, then the most telling single state, then normal.
    auto it = values.find(state);
    if (it != values.end())
        return it->second;
    for (const unsigned single :
         {static_cast<unsigned>(Disabled), static_cast<unsigned>(Highlighted), static_cast<unsigned>(Selected)}) {
        if (state & single) {
            it = values.find(single);
            if (it != values.end())
                return it->second;
        }
    }
    it = values.find(Normal);
    return it != values.end() ? it->second : fallback;
}

Button::Button(const QRectF& frame, Type type)
    : Control(frame), type_(type), titleLabel_(new Label()), imageView_(new ImageView())
{
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setTextAlignment(Qt::AlignCenter);
    addSubview(imageView_);
    addSubview(titleLabel_);
    if (type == Type::System)
        titleColors_[Normal] = QColor(0, 122, 255);
    else
        titleColors_[Normal] = QColor(255, 255, 255);
    // Needs the label and the image view to exist. Called during construction, it reaches Button's
    // own layoutSubviews even when a subclass is being built.
    refresh();
}

void Button::setTitle(const QString& title, unsigned state)
{
    titles_[state] = title;
    refresh();
}

QString Button::titleForState(unsigned state) const
{
    return pick(titles_, state, QString());
}

void Button::setTitleColor(const QColor& color, unsigned state)
{
    titleColors_[state] = color;
    refresh();
}

QColor Button::titleColorForState(unsigned state) const
{
    return pick(titleColors_, state, QColor(255, 255, 255));
}

void Button::setImage(const Image& image, unsigned state)
{
    images_[state] = image;
    refresh();
}

Image Button::imageForState(unsigned state) const
{
    return pick(images_, state, Image());
}

void Button::setBackgroundImage(const Image& image, unsigned state)
{
    backgrounds_[state] = image;
    refresh();
}

Image Button::backgroundImageForState(unsigned state) const
{
    return pick(backgrounds_, state, Image());
}

void Button::stateChanged()
{
    refresh();
}

void Button::refresh()
{
    const unsigned s = state();
    titleLabel_->setText(titleForState(s));
    QColor colour = titleColorForState(s);
    // The fade applies to whatever colour was picked. The disabled grey comes second, so it wins
    // when both bits are on, unless a colour is stored for Disabled.
    if (type_ == Type::System && (s & Highlighted))
        colour.setAlphaF(0.3f);
    if (type_ == Type::System && (s & Disabled) && !titleColors_.count(Disabled))
        colour = QColor(0, 0, 0, 64);
    titleLabel_->setTextColor(colour);
    imageView_->setImage(imageForState(s));
    double alpha = 1.0;
    // Dimming stands in for a missing image of that state. Disabled is tested last, so 0.5
    // replaces 0.6 when both apply.
    if ((s & Highlighted) && adjustsImageWhenHighlighted && !images_.count(Highlighted))
        alpha = 0.6;
    if ((s & Disabled) && adjustsImageWhenDisabled && !images_.count(Disabled))
        alpha = 0.5;
    imageView_->setAlpha(alpha);
    layoutSubviews();
    // Once more before the next paint: a screen often sets the alignment or an inset after the
    // title, in the same turn, and would otherwise show the title where the first layout put it.
    setNeedsLayout();
    update();
}

// The proposed size is ignored. A title 50 wide and 18 high beside a 20 by 20 image, with content
// insets of 5, needs 80 by 30 and gets 80 by 34 because of the minimum height.
QSizeF Button::sizeThatFits(const QSizeF&) const
{
    const Image image = currentImage();
    const QString title = currentTitle();
    const double tw = title.isEmpty() ? 0 : TextMeasurer::width(title, titleLabel_->font());
    const double th = title.isEmpty() ? 0 : TextMeasurer::lineHeight(titleLabel_->font());
    const QSizeF is = image.size();
    const double w = tw + is.width() + contentEdgeInsets.left + contentEdgeInsets.right;
    const double h = std::max(th, is.height()) + contentEdgeInsets.top + contentEdgeInsets.bottom;
    return QSizeF(std::max(w, 30.0), std::max(h, 34.0));
}

void Button::layoutSubviews()
{
    const QRectF content = bounds().adjusted(contentEdgeInsets.left, contentEdgeInsets.top, -contentEdgeInsets.right,
                                             -contentEdgeInsets.bottom);
    const Image image = currentImage();
    const QString title = currentTitle();
    QSizeF imageSize = image.isNull() ? QSizeF(0, 0) : image.size();
    // The image takes its room first and the title gets the rest: in a content width of 60, an
    // image of 40 leaves 20 for a title that wants 50.
    imageSize = QSizeF(std::min(imageSize.width(), content.width()), std::min(imageSize.height(), content.height()));
    const double textWidth = title.isEmpty() ? 0 : TextMeasurer::width(title, titleLabel_->font());
    const double titleWidth = std::max(0.0, std::min(textWidth, content.width() - imageSize.width()));
    const double titleHeight =
        title.isEmpty() ? 0 : std::min(content.height(), TextMeasurer::lineHeight(titleLabel_->font()));
    const double total = imageSize.width() + titleWidth;
    double x = content.left();
    switch (contentHorizontalAlignment) {
    case HorizontalAlignment::Center:
    // Fill is placed like Center and stretches nothing. In a content width of 100, an image of 20
    // and a title of 50 make 70, so the image starts at 15 and the title at 35.
    case HorizontalAlignment::Fill: x = content.left() + (content.width() - total) / 2.0; break;
    case HorizontalAlignment::Left: break;
    case HorizontalAlignment::Right: x = content.right() - total; break;
    }
    QRectF imageRect(x, content.top() + (content.height() - imageSize.height()) / 2.0, imageSize.width(),
                     imageSize.height());
    QRectF titleRect(x + imageSize.width(), content.top() + (content.height() - titleHeight) / 2.0, titleWidth,
                     titleHeight);
    // These insets come after the placing, so they change one part without moving the other. A
    // left inset of 10 with a right inset of -10 shifts a part by 10 and keeps its width.
    imageRect.adjust(imageEdgeInsets.left, imageEdgeInsets.top, -imageEdgeInsets.right, -imageEdgeInsets.bottom);
    titleRect.adjust(titleEdgeInsets.left, titleEdgeInsets.top, -titleEdgeInsets.right, -titleEdgeInsets.bottom);
    imageView_->setFrame(imageRect);
    titleLabel_->setFrame(titleRect);
    imageView_->setHidden(image.isNull());
    titleLabel_->setHidden(title.isEmpty());
}

void Button::drawRect(QPainter& painter, const QRectF& rect)
{
    const unsigned s = state();
    const Image background = backgroundImageForState(s);
    if (!background.isNull()) {
        double opacity = 1.0;
        if ((s & Highlighted) && adjustsImageWhenHighlighted && !backgrounds_.count(Highlighted))
            opacity = 0.7;
        background.draw(painter, rect, opacity);
    }
    if ((s & Highlighted) && showsTouchWhenHighlighted) {
        // The glow reaches half the shorter side; past that radius the gradient stays at its last
        // colour, which is transparent.
        QRadialGradient glow(rect.center(), std::min(rect.width(), rect.height()) / 2);
        glow.setColorAt(0, QColor(255, 255, 255, 160));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(rect, glow);
    }
}

}  // namespace kit
