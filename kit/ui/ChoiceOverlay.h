#pragma once

#include "Image.h"
#include "View.h"
#include "kit/foundation/Value.h"

#include <QStringList>

#include <vector>

namespace kit {

class Button;
class Window;

// What the alert and the action sheet share: a title and buttons by index over the whole window,
// one of them perhaps the cancel button (and, on a sheet, a destructive one). A tap on a button
// tells what the subclass tells (its delegate and callbacks), then the overlay goes away and
// deletes itself; dismissWithClickedButtonIndex goes the same way without the click. Never modal:
// several can be open at once.
class ChoiceOverlay : public View {
    Q_OBJECT

public:
    ~ChoiceOverlay() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // What the screen attached to it (a push payload, ...).
    Value userInfo;

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index);
    // The first button that is neither the cancel nor the destructive one.
    int firstOtherButtonIndex() const;

    bool isVisible() const { return visible_; }
    // Dismisses as if the button had been chosen, without telling the click.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The button drawn for an index (while shown), for taps in tests.
    Button* buttonAtIndex(int index) const;

protected:
    ChoiceOverlay(const QString& title, QStringList buttonTitles);

    // The open overlays, oldest first.
    static const std::vector<ChoiceOverlay*>& openOverlays();
    static QColor tintColour() { return QColor(0, 122, 255); }
    static QColor destructiveColour() { return QColor(255, 59, 48); }
    static QColor hairlineColour() { return QColor(0, 0, 0, 50); }

    // Opens: makes the buttons and lays the overlay over `window` (a warning when there is none).
    void present(Window* window, const QString& kind);
    // Makes the buttons anew (after present, when the titles or indices change).
    void build();
    void finish(int index, bool clicked);
    void setDestructiveIndex(int index);
    int destructiveIndex() const { return destructiveIndex_; }

    // A new button's colours and font, and the view that holds it.
    virtual void styleButton(Button& button, int index) = 0;
    virtual View* holderOfButton(int index) = 0;
    virtual void buttonsBuilt() {}
    // The choice, told to the delegate and callbacks: a click (not for a dismissal from code),
    // then the dismissal before the overlay hides and after.
    virtual void tellClicked(int index) = 0;
    virtual void tellWillDismiss(int index) = 0;
    virtual void tellDidDismiss(int index) = 0;
    // Around hiding (a text input's editing ends before; the dimming moves after).
    virtual void willHide() {}
    virtual void didHide() {}

private:
    QString title_;
    QStringList buttonTitles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    bool visible_ = false;
    bool dismissing_ = false;
    std::vector<Button*> buttons_;  // by button index
};

}  // namespace kit
