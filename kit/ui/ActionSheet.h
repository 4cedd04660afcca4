#pragma once

#include "ChoiceOverlay.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kit {

class ActionSheet;

// What an action sheet tells.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void willDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
};

// The platform's action sheet: choices that slide up from the bottom of the window over a dimmed
// screen. Button indices: the destructive button first (when given), then the others in order,
// then the cancel button, which sits apart at the bottom. A tap on a choice (or on the dimmed
// screen, which means cancel) tells the delegate and the callback; then the sheet goes away and
// deletes itself. Never modal: showInView() returns at once.
class ActionSheet : public ChoiceOverlay {
    Q_OBJECT

public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate = nullptr,
                const QString& cancelButtonTitle = QString(), const QString& destructiveButtonTitle = QString(),
                const QStringList& otherButtonTitles = {});

    // Not retained.
    ActionSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    std::function<void(ActionSheet&, int buttonIndex)> onClickedButton;
    std::function<void(ActionSheet&, int buttonIndex)> onDismissed;

    int destructiveButtonIndex() const { return destructiveIndex(); }
    void setDestructiveButtonIndex(int index) { setDestructiveIndex(index); }

    // Shows over the window of `view` (the front window when null).
    void showInView(View* view);

    static std::vector<ActionSheet*> visibleActionSheets();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void styleButton(Button& button, int index) override;
    View* holderOfButton(int index) override;
    void tellClicked(int index) override;
    void tellWillDismiss(int index) override;
    void tellDidDismiss(int index) override;

private:
    ActionSheetDelegate* delegate_ = nullptr;
    bool pressedOutside_ = false;
    View* group_ = nullptr;  // the title and the choices
    View* cancelGroup_ = nullptr;  // the cancel button, apart
};

}  // namespace kit
