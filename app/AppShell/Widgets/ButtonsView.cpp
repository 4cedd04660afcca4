/*
 * Lays out one button per name in equal shares of the width, with the first selected, and turns a
 * tap into a new selection and a report to the delegate. The link between a button and its name is
 * the tag: the constructor numbers the buttons from kFirstTag, and buttonClick finds them and the
 * name again by that number. The buttons are built only in the constructor that takes names.
 */
#include "ButtonsView.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Button.h"

#include <QPointer>

ButtonsView::ButtonsView() {}

ButtonsView::ButtonsView(const QRectF& frame) : kit::View(frame) {}

ButtonsView::ButtonsView(const QRectF& frame, const QStringList& buttonNames)
    : kit::View(frame), _buttonNames(buttonNames)
{
    kit::Layer look = layer();
    look.borderColor = AppStyle::Colour::red;
    look.borderWidth = 1;
    look.cornerRadius = 3;
    look.masksToBounds = true;
    setLayer(look);
    setBackgroundColor(AppStyle::Colour::white);

    const qsizetype n = _buttonNames.size();
    const double w = bounds().width();
    const double h = bounds().height();
    for (qsizetype i = 0; i < n; ++i) {
        // Three names in a width of 300 give x = 0, 100 and 200, each 100 wide. The top offset of
        // 1 and the height less 2 leave the border's line free above and below. With no names the
        // loop never runs, so nothing is divided by zero.
        auto* button = new kit::Button(
            QRectF(static_cast<double>(i) * w / static_cast<double>(n), 1, w / static_cast<double>(n), h - 2),
            kit::Button::Type::Custom);
        button->setTag(kFirstTag + static_cast<int>(i));
        button->setBackgroundImage(kit::Image::named(QStringLiteral("houseDetail_title_btn _ n")),
                                   kit::Control::Normal);
        button->setBackgroundImage(kit::Image::named(QStringLiteral("houseDetail_title_btn _ p")),
                                   kit::Control::Selected);
        button->setTitle(_buttonNames[i], kit::Control::Normal);
        AppStyle::buttonTitle(button, WidgetsStyle::rowButton().font, WidgetsStyle::rowButton().colour);
        button->setTitleColor(AppStyle::Colour::white, kit::Control::Selected);
        kit::onTap(button, this, &ButtonsView::buttonClick);
        button->setSelected(i == 0);
        addSubview(button);
    }

    // A phone draws a border over the content it frames; a view here paints under its
    // subviews, so the border is drawn again by a view lying over the buttons.
    auto* outline = new kit::View(bounds());
    kit::Layer line;
    line.borderColor = look.borderColor;
    line.borderWidth = look.borderWidth;
    line.cornerRadius = look.cornerRadius;
    outline->setLayer(line);
    // The outline covers the whole row and would otherwise take the taps meant for the buttons.
    outline->setUserInteractionEnabled(false);
    outline->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(outline);
}

void ButtonsView::buttonClick(kit::Button* button)
{
    if (!button)
        return;
    const int tag = button->tag();
    kit::logf(QStringLiteral("按钮点击%d"), {tag});
    // Sets the state of the whole row, not just of the tapped button, so the one selected before
    // is released.
    for (qsizetype i = 0; i < _buttonNames.size(); ++i) {
        const int other = kFirstTag + static_cast<int>(i);
        if (auto* b = dynamic_cast<kit::Button*>(viewWithTag(other)))
            b->setSelected(other == tag);
    }
    // Tag 12 gives index 2; a tag outside the row has no name to report.
    const qsizetype index = tag - kFirstTag;
    if (index < 0 || index >= _buttonNames.size())
        return;
    // The lock keeps the listener alive during the call; one that is already gone is skipped.
    if (auto listener = delegate_.lock())
        listener->selectButtonClickEvent(_buttonNames[index]);
}
