#pragma once

#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/commitSearchHouseDelegate.h"
#include "Assistant/Delegation/CommitDelegationModel.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

// "提交找房委托": the buyer picks up to eight need tags the server offers, may write other needs
// (70 characters at most) and delegates the search. A signed-out buyer is asked to sign in on
// submitting, and the form sends itself once the buyer is back. An accepted delegation opens the
// delegation list over the form, or, for an opener that asked (TellOpener), tells the opener and
// closes. When the tags cannot be fetched the form offers the ones it fetched last time.
class CommitDelegationViewController : public kit::ViewController,
                                       public kit::TextViewDelegate,
                                       public loginViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "提交找房委托"
    static const QString kLoadingText;  // "加载中..."
    static const QString kSuccessText;  // "提交成功"
    static const QString kFailureText;  // "加载失败"
    static const QString kSignInPrompt;  // the box's text before "立即登录"

    CommitDelegationViewController();

    void setFromFlag(Screens::DelegationThen then) { fromFlag_ = then; }
    Screens::DelegationThen fromFlag() const { return fromFlag_; }
    // Not retained.
    void setDelegate(const std::weak_ptr<commitSearchHouseDelegate>& delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void tagsAction(kit::Button* sender);
    void commitSearchHouseDelegation(kit::Button* sender);
    void skipLoginVC(kit::Button* sender);
    void finishLoginAndBack() override;

    void getSearchHouseDelegationTags(bool status, const kit::Value& result);
    void getSubmitHouseDelegationTags(bool status, const kit::Value& result);

    void textViewDidBeginEditing(kit::TextView& textView) override;
    void textViewDidChange(kit::TextView& textView) override;
    bool shouldChangeTextInRange(kit::TextView& textView, kit::TextRange range,
                                 const QString& replacementText) override;
    void textViewDidEndEditing(kit::TextView& textView) override;

    const CommitDelegationModel& model() const { return model_; }
    // The tag buttons in the order of the tags.
    const std::vector<QPointer<kit::Button>>& tagButtons() const { return tagButtons_; }

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::View> view_login;
    QPointer<kit::Label> label_login;
    QPointer<kit::Button> btn_login;
    QPointer<kit::Label> label_show;
    QPointer<kit::View> view_input;
    QPointer<kit::TextView> textView_input;
    QPointer<kit::Label> label_default;
    QPointer<kit::Button> btn_submit;

private:
    void requestTags();
    void showCachedTags();
    void initTags();
    void afterSubmitting();
    void alert(const QString& message);

    Screens::DelegationThen fromFlag_ = Screens::DelegationThen::ShowDelegations;
    std::weak_ptr<commitSearchHouseDelegate> delegate_;
    CommitDelegationModel model_;
    std::vector<QPointer<kit::Button>> tagButtons_;
    bool submitting_ = false;
};

// The layout "CommitDelegationViewController": the scroll area with the sign-in box, the tag
// heading and the input block (other needs and the submit button); the tag buttons come later.
void buildCommitDelegationViewController(CommitDelegationViewController* controller);
// One tag button, its title `tag`, at `frame`.
kit::Button* makeDelegationTagButton(const QString& tag, const QRectF& frame);
// A tag button's title: drawn by the button and measured for its width in this one font.
QFont delegationTagFont();
