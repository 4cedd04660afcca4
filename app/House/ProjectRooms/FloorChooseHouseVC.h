#pragma once

#include "House/ProjectRooms/FloorChooseHouseVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

// The sand map of one project, a page of the server on which the user picks a building. A
// building link ("testapp:<building id>") opens the room grid of that building; "户型选房" in
// the bar switches to the unit-type choice of the room subscription and back. A room booked
// further on (OfferTaken.h) has the page load again.
class FloorChooseHouseVC : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    FloorChooseHouseVC();

    void setDataDic(const kit::Value& value) { model_.setDataDic(value); }
    kit::Value dataDic() const { return model_.dataDic(); }

    // What the page loads and shows (FloorChooseHouseVCModel).
    QString pageAddress() const { return model_.pageAddress(); }
    QString screenTitle() const { return model_.screenTitle(); }

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Button* sender);
    void houseTypeChoose();
    // Opens the room grid of the building named by the link's second part.
    void gotoHouse(const QStringList& parts);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;

    static QStringList buildingLinkParts(const QString& url) { return FloorChooseHouseVCModel::buildingLinkParts(url); }

    QPointer<kit::WebView> floorWebView;

private:
    FloorChooseHouseVCModel model_;
};
