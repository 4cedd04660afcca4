#pragma once

#include "House/ProjectPage/HouseDetailSectionModel.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "House/ProjectPage/HouseDetailViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class PBPhotoBrowser;
class ChartHost;

// The screen "楼盘详情": one project's photos, facts, offers, unit types, site plan, ratings,
// comments, map, price chart, dynamics and same-area projects, over a bar of actions. Callers
// set the project id, the kind and usually the list row, then push it.
//
// The big screen's shape: which sections show is `HouseDetailSectionModel` (built from the reply,
// no widgets), the widgets the page makes once are in HouseDetailViewControllerLayout.cpp, and
// each row is a cell class with a `configure()` (ProjectPageCells.cpp), so that the table's data
// source only picks the cell. The price chart is a `ChartHost` page kept between screens.
class HouseDetailViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::WebViewDelegate,
                                  public kit::MapViewDelegate,
                                  public loginViewDelegate {
    Q_OBJECT

public:
    static const QString kLoadFailureText;  // "数据加载失败"
    static constexpr int kSitePlanTag = 1000;

    HouseDetailViewController();
    ~HouseDetailViewController() override;

    void setHid(const QString& value) { model_.setHid(value); }
    QString hid() const { return model_.hid(); }
    void setHtype(int value) { model_.setHtype(value); }
    int htype() const { return model_.htype(); }
    void setBuildingDic(const kit::Value& value) { model_.setBuildingDic(value); }
    // The caller's summary, or one made from the detail reply once it is there (none before).
    kit::Value buildingDic() { return model_.buildingDic(); }
    void setActivityID(const QString& value) { activityID_ = value; }
    QString activityID() const { return activityID_; }

    void loadView() override;
    void viewDidLoad() override;
    // The compare badge is read again: the list may have changed on a screen above.
    void viewWillAppear(bool animated) override;

    // What the replies left (HouseDetailViewControllerModel): the detail and the basic facts
    // (absent until a good reply).
    const HouseDetailViewControllerModel& model() const { return model_; }
    kit::Value houseDetail() const { return model_.detail(); }
    kit::Value houseBase() const { return model_.base(); }
    const HouseDetailSectionModel& sections() const { return model_.sections(); }
    bool isCollect() const { return model_.isCollect(); }
    // The project's point, when `coordinate` holds a usable "longitude,latitude".
    std::optional<kit::Coordinate> coordinate() const { return model_.coordinate(); }
    static QString chartScript(const kit::Value& points) { return HouseDetailViewControllerModel::chartScript(points); }
    static QString favorableLine(const kit::Value& detail)
    {
        return HouseDetailViewControllerModel::favorableLine(detail);
    }
    static QString shareText(const kit::Value& detail) { return HouseDetailViewControllerModel::shareText(detail); }
    static std::optional<QString> sitePlanBuilding(const QString& url)
    {
        return HouseDetailViewControllerModel::sitePlanBuilding(url);
    }
    // Whether this process can show web views (the site plan and the chart need them).
    static bool webViewsAvailable();
    static kit::Value joinedUnitTypes(const kit::Value& detail)
    {
        return HouseDetailViewControllerModel::joinedUnitTypes(detail);
    }
    // The chart page's file and the script that blanks it between projects.
    static const QString kChartPage;

    // Actions (buttons, rows, header).
    void collect(kit::Button* sender);
    void share(kit::Button* sender);
    void freeCar(kit::Button* sender);
    void sale(kit::Button* sender);
    void compare(kit::Button* sender);
    void addCompare(kit::Button* sender);
    void calculate(kit::Button* sender);
    void showExpandle(kit::Button* sender);
    void gps(kit::Button* sender);
    void showPicture(kit::Button* sender);
    void selectHouse(kit::Button* sender);
    void sameAreaHouseClick(kit::Button* sender);
    void chat(kit::Button* sender);
    void houseStarRating();
    void myComment(kit::Button* sender);
    void openRules();
    void openSurroundings();
    void buildingSelect(const QString& bid);

    // The views the page makes once.
    kit::TableView* detailTable() const { return detailTable_; }
    kit::WebView* profileWebView() const { return profileWebView_; }
    kit::WebView* chartWebView() const;
    kit::MapView* mapView() const { return mapView_; }
    kit::Button* attentionBtn() const { return attentionBtn_; }
    kit::Label* contrastLabel() const { return contrastLabel_; }
    kit::Button* picNumBtn() const { return picNumBtn_; }
    kit::Button* bottomButton(int index) const;
    kit::Button* shareButton() const { return shareButton_; }
    kit::ScrollView* photoScrollView() const { return photoScroll_; }
    QStringList pictures() const { return pictures_; }
    // Whether the chart page has drawn the series it was handed.
    bool chartDrawn() const { return chartDrawn_; }
    // Whether the site plan's page has finished loading.
    bool sitePlanLoaded() const { return sitePlanLoaded_; }
    std::shared_ptr<PBPhotoBrowser> photoBrowser() const { return photoBrowser_.lock(); }

    // kit::TableViewDataSource
    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    double heightForFooterInSection(kit::TableView&, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView&, int section) override;
    bool headerSticksInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // kit::WebViewDelegate
    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;
    // kit::MapViewDelegate
    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;
    void onClickedMapBlank(kit::MapView* mapView, const kit::Coordinate& coordinate) override;
    // loginViewDelegate
    void finishLoginAndBack() override;

    // Replies.
    void getHouseDetailWithStatus(bool status, const kit::Value& result);
    void getGetHouseBasicInfo(bool status, const kit::Value& result);
    void getFavoriteHouseWithStatus(bool status, const kit::Value& result);
    void getCancelCollectHouseTypeWithStatus(bool status, const kit::Value& result);

private:
    // The server's answer to adding (`collected`) or cancelling the favourite.
    void favouriteAnswered(bool status, const kit::Value& result, bool collected);

    void initView();
    void initData();
    void requestDetail();
    void createBottomView(int kind);
    // The widgets (HouseDetailViewControllerLayout.cpp): the bar of actions, the section headers
    // and the photo header.
    kit::View* createHeaderView(HouseDetailSection section);
    kit::View* photoHeader();
    void makeSitePlan();
    void loadSitePlan();
    // The chart: the kept page taken when the page loads, else one made on a detail with a
    // chart; handed back when the page goes or its project has no chart.
    void drawChart();
    void chartAnswered(const kit::Value& drawn);
    void makeMap();
    void pushScreen(const kit::Ref<kit::ViewController>& screen, bool animated = true);
    // Signed out: opens the sign-in screen, which brings the user back here (and reloads the page)
    // signed in, and answers Needed; the action that asked waits for the next tap.
    Screens::SignInState signInFirst();
    void callAlert(HouseDetailViewControllerModel::Call call);
    // The most pressing offer's own screen, by its kind.
    void openOffer();

    QString activityID_{};

    HouseDetailViewControllerModel model_;
    QStringList pictures_;

    QPointer<kit::TableView> detailTable_;
    bool closing_ = false;
    QPointer<kit::WebView> profileWebView_;
    std::unique_ptr<ChartHost> chart_;
    QPointer<kit::MapView> mapView_;
    std::shared_ptr<kit::PointAnnotation> pin_;
    QPointer<kit::View> bottomView_;
    std::vector<QPointer<kit::Button>> bottomButtons_;
    QPointer<kit::Button> attentionBtn_;
    QPointer<kit::Label> contrastLabel_;
    QPointer<kit::Button> picNumBtn_;
    QPointer<kit::ScrollView> photoScroll_;
    QPointer<kit::Button> shareButton_;
    std::vector<bool> pictureLoaded_;
    // One header view per section, emptied and filled again on every reload.
    std::array<QPointer<kit::View>, HouseDetailSectionModel::kSections> headers_;
    kit::View* reusableHeader(HouseDetailSection section, double height);
    bool chartDrawn_ = false;
    bool sitePlanLoaded_ = false;
    std::weak_ptr<PBPhotoBrowser> photoBrowser_;
};
