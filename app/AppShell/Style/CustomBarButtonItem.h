#pragma once

#include "kit/ui/BarButtonItem.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

namespace kit {
class Button;
}

// A navigation-bar item whose custom view is a button with a title, optional pictures, a size,
// a font and colours, firing its action on touch-up-inside (the back button of nearly every
// screen). The action gets the button and runs only while its target is alive.
class CustomBarButtonItem : public kit::BarButtonItem {
public:
    using Action = std::function<void(kit::Button&)>;

    // A `rect` sized button at the origin with a black title (normal state only) and the named
    // pictures for the normal and highlighted states, where a name is given.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(QObject* target, const QString& titleText,
                                                                        const QString& normalImage,
                                                                        const QString& hightedImage, const QSizeF& rect,
                                                                        Action action);
    // A clear 60 by 44 button with an orange title, darker while pressed.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(QObject* target, const QString& titleText,
                                                                        Action action);
    // The same in the font and colour given.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(QObject* target, const QString& titleText,
                                                                        Action action, const QFont& font,
                                                                        const QColor& fontColor);
    // A button at `rect` with pictures as in the first form, in the title colour and font given.
    static std::shared_ptr<CustomBarButtonItem> initBarButtonWithTarget(QObject* target, const QString& titleText,
                                                                        const QString& normalImage,
                                                                        const QString& hightedImage, const QRectF& rect,
                                                                        Action action, const QColor& titleColor,
                                                                        const QFont& titleFont);

    // The back button of every pushed screen: the chevron "back" for both states and no title,
    // in a 20 by 30 point button (the chevron is smaller; the button is what a thumb finds).
    static constexpr QSizeF kBackSize{20, 30};
    static std::shared_ptr<CustomBarButtonItem> backButton(QObject* target, Action action,
                                                           const QSizeF& size = kBackSize);

    CustomBarButtonItem() = default;
    // Deletes the button unless a bar still shows it (the bar's view tree owns it then).
    ~CustomBarButtonItem() override;
    CustomBarButtonItem(const CustomBarButtonItem&) = delete;
    CustomBarButtonItem& operator=(const CustomBarButtonItem&) = delete;

    kit::Button* buttonView() const { return buttonView_; }

private:
    static std::shared_ptr<CustomBarButtonItem> make(QObject* target, const QString& titleText, const QRectF& frame,
                                                     Action action);
    void setButtonView(kit::Button* button);

    QPointer<kit::Button> buttonView_;
};
