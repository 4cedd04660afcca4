#pragma once

#include "Control.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"

#include <map>

namespace kit {

// A button: a title, an image and a background image per state (what a state does not set
// comes from the normal state), laid out like the platform's: the image left of the title,
// the pair centred, with content, image and title insets.
class Button : public Control {
    Q_OBJECT

public:
    enum class Type { Custom, System };
    enum class HorizontalAlignment { Center, Left, Right, Fill };

    explicit Button(const QRectF& frame = QRectF(), Type type = Type::Custom);
    static Button* buttonWithType(Type type) { return new Button(QRectF(), type); }

    void setTitle(const QString& title, unsigned state = Normal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const QColor& color, unsigned state = Normal);
    QColor titleColorForState(unsigned state) const;
    void setImage(const Image& image, unsigned state = Normal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(const Image& image, unsigned state = Normal);
    Image backgroundImageForState(unsigned state) const;

    QString currentTitle() const { return titleForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Label* titleLabel() const { return titleLabel_; }
    ImageView* imageView() const { return imageView_; }

    EdgeInsets contentEdgeInsets;
    EdgeInsets imageEdgeInsets;
    EdgeInsets titleEdgeInsets;
    HorizontalAlignment contentHorizontalAlignment = HorizontalAlignment::Center;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    bool showsTouchWhenHighlighted = false;
    // Lays the button out at once; an inset or the alignment changed in the same turn as a title
    // or an image is taken before the next paint without it.
    void refresh();

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void stateChanged() override;

private:
    template <class T>
    static T pick(const std::map<unsigned, T>& values, unsigned state, const T& fallback);

    Type type_;
    std::map<unsigned, QString> titles_;
    std::map<unsigned, QColor> titleColors_;
    std::map<unsigned, Image> images_;
    std::map<unsigned, Image> backgrounds_;
    Label* titleLabel_;
    ImageView* imageView_;
};

}  // namespace kit
