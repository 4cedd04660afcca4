#pragma once

#include "ChoiceOverlay.h"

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
class Alert : public ChoiceOverlay {
    Q_OBJECT

public:
    enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

    Alert(const QString& title, const QString& message, AlertDelegate* delegate = nullptr,
          const QString& cancelButtonTitle = QString(), const QStringList& otherButtonTitles = {});
    ~Alert() override;

    QString message() const { return message_; }
    void setMessage(const QString& message);
    // Not retained.
    AlertDelegate* delegate() const { return delegate_; }
    void setDelegate(AlertDelegate* delegate) { delegate_ = delegate; }
    std::function<void(Alert&, int buttonIndex)> onClickedButton;
    // After the alert has gone, however it went (a tap or dismissWithClickedButtonIndex).
    std::function<void(Alert&, int buttonIndex)> onDismissed;

    Style alertViewStyle() const { return style_; }
    void setAlertViewStyle(Style style);
    // 0: the text input (login: the name); 1: the password of the login style.
    TextField* textFieldAtIndex(int index) const;

    void show();

    View* box() const { return box_; }

    // Open alerts, oldest first.
    static std::vector<Alert*> visibleAlerts();
    // Makes "telprompt:" addresses ask with an alert: "呼叫 <number>" with 取消 and 呼叫.
    static void installCallPrompt();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void styleButton(Button& button, int index) override;
    View* holderOfButton(int index) override;
    void buttonsBuilt() override { updateFirstOtherButton(); }
    void tellClicked(int index) override;
    void tellWillDismiss(int index) override;
    void tellDidDismiss(int index) override;
    void willHide() override;
    void didHide() override { restack(); }

private:
    // The buttons and the lines between them, from `top` of the box down.
    void placeButtons(double top);
    void updateFirstOtherButton();
    static void restack();

    QString message_;
    AlertDelegate* delegate_ = nullptr;
    Style style_ = Style::Default;

    View* box_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* messageLabel_ = nullptr;
    std::vector<TextField*> fields_;
};

}  // namespace kit
