#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The feedback form: a contact (e-mail address or mobile number) and a text, sent with
// "feedback/add", signed in or not. A problem with the form is an alert and sends nothing; an
// accepted submission pops the page, anything else keeps the texts for another try.
class UserFeedbackViewController : public kit::ViewController,
                                   public kit::TextViewDelegate,
                                   public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kSendingText;  // "数据提交中..."
    static const QString kSentText;  // "反馈已提交"
    static const QString kFailureText;  // "提交失败"
    // How far the page moves up while the text is typed, and how long after editing begins.
    static constexpr double kShift = 100;
    static constexpr double kShiftDelay = 0.1;

    UserFeedbackViewController();
    void setViewTitile(const QString& value) { viewTitile_ = value; }
    QString viewTitile() const { return viewTitile_; }

    void loadView() override;
    void viewDidLoad() override;

    void commitPressed();
    void resignKeyboard();
    // Sent as the text's editing begins and ends: 0.1 seconds later the page is 100 points up while
    // the text is edited, in its place otherwise.
    void editBeginEvent();
    void getFeedbackWithStatus(bool status, const kit::Value& result);

    bool textViewShouldBeginEditing(kit::TextView& textView) override;
    void textViewDidBeginEditing(kit::TextView& textView) override;
    void textViewDidEndEditing(kit::TextView& textView) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::View> mainView;
    QPointer<kit::TextField> enailTextfild;
    QPointer<kit::TextView> contentView;
    QPointer<kit::Label> placeholderLable;
    QPointer<kit::Button> commitButton;
    QPointer<kit::Button> doneButton;  // on the bar over the text's keyboard

private:
    QString viewTitile_;
    bool transform_ = false;
    bool sending_ = false;
    bool shifted_ = false;
};

// The layout "UserFeedbackViewController": the form in a scroll view, the submit button under it.
void buildUserFeedbackViewController(UserFeedbackViewController* controller);
