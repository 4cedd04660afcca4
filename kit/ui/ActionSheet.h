#pragma once

#include "View.h"
#include "kit/foundation/Value.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kit {

class ActionSheet;
class Button;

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
class ActionSheet : public View {
    Q_OBJECT

public:
    ActionSheet(const QString& title, ActionSheetDelegate* delegate = nullptr,
                const QString& cancelButtonTitle = QString(), const QString& destructiveButtonTitle = QString(),
                const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // Not retained.
    ActionSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    std::function<void(ActionSheet&, int buttonIndex)> onClickedButton;
    std::function<void(ActionSheet&, int buttonIndex)> onDismissed;
    Value userInfo;

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int index);
    int firstOtherButtonIndex() const;

    // Shows over the window of `view` (the front window when null).
    void showInView(View* view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    Button* buttonAtIndex(int index) const;
    static std::vector<ActionSheet*> visibleActionSheets();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void finish(int index, bool clicked);

    QString title_;
    ActionSheetDelegate* delegate_ = nullptr;
    QStringList buttonTitles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    bool visible_ = false;
    bool dismissing_ = false;
    bool pressedOutside_ = false;
    View* group_ = nullptr;  // the title and the choices
    View* cancelGroup_ = nullptr;  // the cancel button, apart
    std::vector<Button*> buttons_;
};

}  // namespace kit
