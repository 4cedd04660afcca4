/*
 * Runs the life of an overlay with indexed buttons, while subclasses supply the looks, the holder
 * views and the notifications. present lists the overlay as open, builds the buttons and puts it
 * over the window; a tap or a dismissal from code then goes through finish, which notifies, hides
 * and schedules the deletion. Changes to the buttons while visible rebuild the whole row, so that
 * index, style and action stay matched.
 */
#include "ChoiceOverlay.h"

#include "Button.h"
#include "Window.h"
#include "kit/foundation/Log.h"

#include <QImage>
#include <QPointer>

#include <algorithm>

namespace kit {

namespace {

std::vector<ChoiceOverlay*>& openChoiceOverlays()
{
    static std::vector<ChoiceOverlay*> overlays;
    return overlays;
}

// Does nothing for an overlay that is not listed, so finish and the destructor can both call it.
void closeChoiceOverlay(ChoiceOverlay* overlay)
{
    auto& open = openChoiceOverlays();
    open.erase(std::remove(open.begin(), open.end(), overlay), open.end());
}

// The grey a pressed button is drawn on.
Image pressedBackground()
{
    // Translucent black, so the colour beneath shows through; alpha 22 of 255 darkens it by about
    // 9 percent.
    QImage img(2, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0, 0, 0, 22));
    return Image(img, 2.0);
}

}  // namespace

ChoiceOverlay::ChoiceOverlay(const QString& title, QStringList buttonTitles)
    : title_(title), buttonTitles_(std::move(buttonTitles))
{
}

ChoiceOverlay::~ChoiceOverlay()
{
    closeChoiceOverlay(this);
}

const std::vector<ChoiceOverlay*>& ChoiceOverlay::openOverlays()
{
    return openChoiceOverlays();
}

void ChoiceOverlay::setTitle(const QString& title)
{
    title_ = title;
    setNeedsLayout();
}

int ChoiceOverlay::addButtonWithTitle(const QString& title)
{
    buttonTitles_.push_back(title);
    if (visible_)
        build();
    return numberOfButtons() - 1;
}

QString ChoiceOverlay::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[index] : QString();
}

void ChoiceOverlay::setCancelButtonIndex(int index)
{
    // An index out of range means "none": with three buttons, 3 is stored as -1. Add the button
    // before naming its index.
    cancelIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_)
        build();
}

void ChoiceOverlay::setDestructiveIndex(int index)
{
    destructiveIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    if (visible_)
        build();
}

int ChoiceOverlay::firstOtherButtonIndex() const
{
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i != cancelIndex_ && i != destructiveIndex_)
            return i;
    }
    return -1;
}

Button* ChoiceOverlay::buttonAtIndex(int index) const
{
    // Checked against the built buttons, not the titles, because before present there are titles
    // but no buttons.
    return index >= 0 && static_cast<size_t>(index) < buttons_.size() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

// Deletes the old buttons, so a pointer taken from buttonAtIndex earlier is no longer valid after
// this.
void ChoiceOverlay::build()
{
    for (Button* b : buttons_)
        delete b;
    buttons_.clear();
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto* b = new Button();
        b->setTitle(buttonTitles_[i]);
        b->setBackgroundImage(pressedBackground(), Control::Highlighted);
        styleButton(*b, i);
        b->addTarget([this, i](Control&) { finish(i, true); }, Control::TouchUpInside);
        holderOfButton(i)->addSubview(b);
        buttons_.push_back(b);
    }
    // Called when buttons_ is complete, so an override can reach the new buttons through
    // buttonAtIndex.
    buttonsBuilt();
    setNeedsLayout();
}

void ChoiceOverlay::present(Window* window, const QString& kind)
{
    visible_ = true;
    openChoiceOverlays().push_back(this);
    build();
    if (!window) {
        logWarning(QStringLiteral("%1: no window to show \"%2\" in").arg(kind, title_));
        return;
    }
    setFrame(window->bounds());
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    window->addSubview(this);
    raise();
    setHidden(false);
}

void ChoiceOverlay::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    finish(buttonIndex, false);
}

void ChoiceOverlay::finish(int index, bool clicked)
{
    // The flag is not reset, so one overlay is dismissed once, even if a notification asks for
    // another dismissal.
    if (dismissing_)
        return;
    dismissing_ = true;
    // The notifications run outside code that may delete the overlay; touching a member afterwards
    // without this check would be a use of freed memory.
    QPointer<ChoiceOverlay> alive(this);
    if (clicked)
        tellClicked(index);
    if (!alive)
        return;
    tellWillDismiss(index);
    if (!alive)
        return;
    willHide();
    visible_ = false;
    // Unlisted before tellDidDismiss, so a callback that looks at the open overlays no longer
    // finds this one.
    closeChoiceOverlay(this);
    setHidden(true);
    didHide();
    tellDidDismiss(index);
    if (alive)
        deleteLater();
}

}  // namespace kit
