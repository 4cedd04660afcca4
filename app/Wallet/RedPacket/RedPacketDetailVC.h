#pragma once

#include "AppShell/Shell/commitSearchHouseDelegate.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

#include <functional>
#include <memory>

// Told by the activity page before it opens my red packets, so the opener shows the red packets'
// new state when the user comes back.
class RedPacketDetailDelegate {
public:
    virtual ~RedPacketDetailDelegate() = default;
    virtual void redPacketStateExchange() {}
};

// A screen under the activity page that reads its list again when the user comes back from the
// page (the hunt-delegation list restarts its pull-down refresh).
class RedPacketDetailBackListener {
public:
    virtual ~RedPacketDetailBackListener() = default;
    virtual void notificationRefreshList() = 0;
};

// The web page of one red-packet activity, where the user grabs a cash red packet or applies for
// a house red packet. The page gets the session of the sign-in as its cookie; the app acts on the
// links it opens: "applogin" signs in, "findhouse" opens the hunt-delegation form, "myredpackets"
// my red packets, "hid:<id>htype:<kind>" a project page, and one holding "success" tells of a
// red packet won: the opener's completion runs, the page loads again and the housekeeper hears
// of it. "分享" shares the activity, and a share that went through is reported to the server.
//
// The opener sets the page address, the activity (a RedPacketActivity: `type`, `id`,
// `attentionid`, `activetitle`), the title, the delegate and the completion, then pushes it with
// the tab bar hidden.
class RedPacketDetailVC : public kit::ViewController,
                          public kit::WebViewDelegate,
                          public loginViewDelegate,
                          public commitSearchHouseDelegate {
    Q_OBJECT

public:
    using CompleteBlock = std::function<void()>;
    static inline const QString kShareFailureText = QStringLiteral("请求超时");

    // The page of an activity of a red-packet block, set up as every opener sets it: the activity
    // as its model, its title, the cash or house page of its id, the tab bar hidden. The opener adds
    // its delegate and completion, then pushes it.
    static std::shared_ptr<RedPacketDetailVC> forActivity(const kit::Value& activity);
    // The page address of an activity: the cash page, or the house page for a house red packet.
    static QString activityPageAddress(const kit::Value& activity);

    RedPacketDetailVC();
    void loadView() override;
    void viewDidLoad() override;

    void setUrlStr(const QString& value) { urlStr_ = value; }
    QString urlStr() const { return urlStr_; }
    void setModel(const kit::Value& value) { model_ = value; }
    kit::Value model() const { return model_; }
    void setTitleStr(const QString& value) { titleStr_ = value; }
    QString titleStr() const { return titleStr_; }
    // Held weakly.
    void setDelegate(const std::weak_ptr<RedPacketDetailDelegate>& value) { delegate_ = value; }
    void setApplyRedPacketCompleteBlock(CompleteBlock block) { applyRedPacketCompleteBlock_ = std::move(block); }

    // "yes" once a cash page has loaded, the empty text before.
    QString positionStr() const { return positionStr_; }
    // The title the bar shows once the page has loaded.
    QString shownTitle() const { return shownTitle_; }

    void loadWebView();
    void share(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);
    // After a sign-in, and after a submitted hunt delegation: the page again.
    void finishLoginAndBack() override;
    void commitSearchHouseFinish() override;

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;
    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::WebView> myWebView;
    QPointer<kit::ActivityIndicator> activityIndicator;

private:
    void gotoLoginVC();
    void gotoCommintSearchHouse();
    void gotoMyRedPacket();
    void houseDetail(const QString& decodedUrl);
    void buySuccess();
    void updateDataWithShareSuccessResult();
    void getMyRedPacketShareSuccessResult(bool status, const kit::Value& result);

    QString urlStr_;
    kit::Value model_;
    QString titleStr_;
    QString positionStr_;
    QString shownTitle_;
    std::weak_ptr<RedPacketDetailDelegate> delegate_;
    CompleteBlock applyRedPacketCompleteBlock_;
};

void buildRedPacketDetailVC(RedPacketDetailVC* screen);
