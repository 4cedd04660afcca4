#pragma once

#include "View.h"
#include "kit/foundation/Value.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kit {

class Alert;
class Button;
class Label;
class TextField;

// What an alert tells.
class AlertDelegate {
public:
    virtual ~AlertDelegate() = default;
    // A person tapped a button (or the return key of the text input chose the first other one).
    virtual void clickedButtonAtIndex(Alert&, int /*buttonIndex*/) {}
    virtual void willPresentAlertView(Alert&) {}
    virtual void didPresentAlertView(Alert&) {}
    virtual void willDismissWithButtonIndex(Alert&, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(Alert&, int /*buttonIndex*/) {}
    // Asked as the text input changes, for alerts with one.
    virtual bool alertViewShouldEnableFirstOtherButton(Alert&) { return true; }
};

// The platform's alert: a title, a message, buttons by index (the cancel button, when given, is
// index 0 and the others follow in order), an optional plain or secure text input, a tag and a
// payload. show() puts it over the front window at once and returns: it is never modal, and
// several can be open together, the newest on top. A tap on a button tells the delegate and the
// callback, then the alert goes away and deletes itself.
class Alert : public View {
    Q_OBJECT

public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

    Alert(const QString& title, const QString& message, AlertDelegate* delegate = nullptr,
          const QString& cancelButtonTitle = QString(), const QStringList& otherButtonTitles = {});
    ~Alert() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    // Not retained.
    AlertDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertDelegate* delegate) { delegate_ = delegate; }
    std::function<void(Alert&, int buttonIndex)> onClickedButton;
    // After the alert has gone, however it went (a tap or dismissWithClickedButtonIndex).
    std::function<void(Alert&, int buttonIndex)> onDismissed;
    // What the screen attached to the alert (a push payload, ...).
    Value userInfo;

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index);
    int firstOtherButtonIndex() const;

    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style style);
    // 0: the text input (login: the name); 1: the password of the login style.
    TextField* textFieldAtIndex(int index) const;

    void show();
    bool isVisible() const { return visible_; }
    // Dismisses as if the button had been chosen, without clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The button drawn for an index (while shown), for taps in tests.
    Button* buttonAtIndex(int index) const;
    View* box() const { return box_; }

    // Open alerts, oldest first.
    static std::vector<Alert*> visibleAlerts();
    // Makes "telprompt:" addresses ask with an alert: "呼叫 <number>" with 取消 and 呼叫.
    static void installCallPrompt();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void tapped(int index);
    void finish(int index, bool clicked);
    void updateFirstOtherButton();
    static void restack();

    QString title_;
    QString message_;
    AlertDelegate* delegate_ = nullptr;
    QStringList buttonTitles_;
    int cancelIndex_ = -1;
    Style style_ = Style::Default;
    bool visible_ = false;
    bool dismissing_ = false;

    View* box_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* messageLabel_ = nullptr;
    std::vector<TextField*> fields_;
    std::vector<Button*> buttons_;  // by button index
};

}  // namespace kit
