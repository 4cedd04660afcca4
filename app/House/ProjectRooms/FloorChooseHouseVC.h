#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

// The sand map of one project, a page of the server on which the user picks a building. A
// building link ("testapp:<building id>") opens the room grid of that building; "户型选房" in
// the bar switches to the unit-type choice of the room subscription and back.
class FloorChooseHouseVC : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    FloorChooseHouseVC();

    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    kit::Value dataDic() const { return dataDic_; }

    // The page's address for the project and the optional building (empty when not given).
    QString pageAddress() const;
    QString screenTitle() const;

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Button* sender);
    void houseTypeChoose();
    // Opens the room grid of the building named by the link's second part.
    void gotoHouse(const QStringList& parts);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;

    // The parts of a building link ("testapp", ":", the building id, ...), or nothing when the
    // address is not one.
    static QStringList buildingLinkParts(const QString& url);

    QPointer<kit::WebView> floorWebView;

private:
    kit::Value dataDic_{};
};
