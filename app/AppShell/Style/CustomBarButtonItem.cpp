/*
 * Builds navigation-bar items that show a button. Each factory form ends up in make(), which
 * creates the button, gives it its title, connects the tap and hands the button to a new item; the
 * form then fetches it through buttonView() and adds pictures, colours and font. The action is
 * moved along this chain, so a form cannot use it again once it has passed it on.
 */
#include "CustomBarButtonItem.h"

#include "AppStyle.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Button.h"

namespace {

// An empty name leaves that state's image as it was instead of looking up a picture with no name,
// so a caller may give a picture for one state only.
void setPictures(kit::Button* button, const QString& normalImage, const QString& hightedImage)
{
    if (!normalImage.isEmpty())
        button->setImage(kit::Image::named(normalImage), kit::Control::Normal);
    if (!hightedImage.isEmpty())
        button->setImage(kit::Image::named(hightedImage), kit::Control::Highlighted);
}

}  // namespace

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::make(QObject* target, const QString& titleText,
                                                               const QRectF& frame, Action action)
{
    auto* button = new kit::Button(frame, kit::Button::Type::Custom);
    button->setTitle(titleText, kit::Control::Normal);
    button->setTitle(titleText, kit::Control::Highlighted);
    // A target that has gone away hears nothing, as a released target would not; without a
    // target the button itself owns the action.
    kit::onTap(button, target ? static_cast<QObject*>(target) : button,
               [action = std::move(action)](kit::Button* tapped) {
                   // Calling an empty std::function throws std::bad_function_call, so a tap on a
                   // button made without an action is ignored here.
                   if (action)
                       action(*tapped);
               });
    // std::make_shared needs the default constructor to be public. Until setButtonView() runs,
    // buttonView() is null.
    auto item = std::make_shared<CustomBarButtonItem>();
    item->setButtonView(button);
    return item;
}

void CustomBarButtonItem::setButtonView(kit::Button* button)
{
    // The button is held both as a QPointer, which turns null when the button is destroyed, and as
    // the custom view. Both are set together, because the factory forms style what buttonView()
    // returns and that must be the button on show.
    buttonView_ = button;
    setCustomView(button);
}

// kit's item deletes the button while no bar holds it.
CustomBarButtonItem::~CustomBarButtonItem() = default;

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(QObject* target,
                                                                                  const QString& titleText,
                                                                                  const QString& normalImage,
                                                                                  const QString& hightedImage,
                                                                                  const QSizeF& rect, Action action)
{
    // Only a size comes in, so the origin is fixed: a size of 20 by 30 gives the frame (0, 0, 20,
    // 30).
    auto item = make(target, titleText, QRectF(QPointF(0, 0), rect), std::move(action));
    kit::Button* button = item->buttonView();
    setPictures(button, normalImage, hightedImage);
    button->setTitleColor(AppStyle::Colour::black, kit::Control::Normal);
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(QObject* target,
                                                                                  const QString& titleText,
                                                                                  Action action)
{
    auto item = make(target, titleText, QRectF(0, 0, 60, 44), std::move(action));
    kit::Button* button = item->buttonView();
    button->setBackgroundColor(AppStyle::Colour::clear);
    button->setTitleColor(AppStyle::Colour::barButton, kit::Control::Normal);
    button->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(QObject* target,
                                                                                  const QString& titleText,
                                                                                  Action action, const QFont& font,
                                                                                  const QColor& fontColor)
{
    // Starts from the clear 60 by 44 form and then replaces both of its title colours; with the
    // normal one alone, a press would still show barButtonPressed.
    auto item = initBarButtonWithTarget(target, titleText, std::move(action));
    kit::Button* button = item->buttonView();
    button->setTitleColor(fontColor, kit::Control::Normal);
    button->setTitleColor(fontColor, kit::Control::Highlighted);
    button->titleLabel()->setFont(font);
    // The font goes straight to the label and not through a setter of the button, so the refresh
    // has to come after it.
    button->refresh();
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::initBarButtonWithTarget(
    QObject* target, const QString& titleText, const QString& normalImage, const QString& hightedImage,
    const QRectF& rect, Action action, const QColor& titleColor, const QFont& titleFont)
{
    // Calls make() directly because the size form would drop the origin of `rect`.
    auto item = make(target, titleText, rect, std::move(action));
    kit::Button* button = item->buttonView();
    setPictures(button, normalImage, hightedImage);
    button->setTitleColor(titleColor, kit::Control::Normal);
    button->setTitleColor(titleColor, kit::Control::Highlighted);
    button->titleLabel()->setFont(titleFont);
    button->refresh();
    return item;
}

std::shared_ptr<CustomBarButtonItem> CustomBarButtonItem::backButton(QObject* target, Action action, const QSizeF& size)
{
    // The QSizeF argument selects the form that starts at the origin. Naming one picture for both
    // states keeps the chevron the same during a press.
    return initBarButtonWithTarget(target, QString(), QStringLiteral("back"), QStringLiteral("back"), size,
                                   std::move(action));
}
