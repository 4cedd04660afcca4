#pragma once

#include "House/HomeViewControllerModel.h"
#include "House/WebCityViewController.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

class HomeOtherCell;

// The home tab: the city button and the search box in the bar, the entries into the project
// lists and the services, and up to eight market-news rows (cached, refreshed at each start).
// The first start of an installation also fills the site list of the city database.
class HomeViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::TextFieldDelegate,
                           public kit::AlertDelegate,
                           public chooseWebCityDelegate,
                           public loginViewDelegate {
    Q_OBJECT

public:
    static constexpr int kUpdateAlertTag = 11;
    static constexpr double kNewsRowHeight = HomeViewControllerModel::kNewsRowHeight;

    HomeViewController();
    ~HomeViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    // Entry actions (the sender is the tapped control).
    void searchNewHouse(kit::Control* sender);
    void CommercialHouse(kit::Control* sender);
    void findPreferential(kit::Control* sender);
    void SelectRoomSubscribePressed(kit::Control* sender);
    void housingContrastAction(kit::Control* sender);
    void casting(kit::Control* sender);
    void MortgageCalculator(kit::Control* sender);
    void houseNews(kit::Control* sender);
    void mapFindHousesAction(kit::Control* sender);
    void myHuntAdviser(kit::Control* sender);
    void leftBarBtnAction(kit::Control* sender);

    // The bar: city button, arrow, search box, logo. Built again after a city choice.
    void initCustomNavgationBar();
    // The city text the bar shows: the stored city without "市", or "城市".
    static QString cityText();

    // The news rows shown (at most eight of them).
    const kit::Value& newsArr() const { return model_.newsArr(); }
    // Whether the server names a newer build than ours (dotted numbers compared part by part).
    static bool isNewerVersion(const QString& server, const QString& own)
    {
        return HomeViewControllerModel::isNewerVersion(server, own);
    }
    // The over-the-air install address the update alert opens, for a system version.
    static QString installAddress(const QString& systemVersion)
    {
        return HomeViewControllerModel::installAddress(systemVersion);
    }

    // The push component has signed in: keep its registration id for the sign-in upload.
    void networkDidLogin();

    // chooseWebCityDelegate
    void chooseWebCityWithCityname(const QString& cityname, const QString& websitecode) override;

    // The version check's reply: a newer build is offered in an alert.
    void getNewVersionWithStatus(bool status, const kit::Value& result);

    // kit::TextFieldDelegate: the search box opens the search page instead of editing.
    bool textFieldShouldBeginEditing(kit::TextField& textField) override;

    // kit::AlertDelegate
    void clickedButtonAtIndex(kit::Alert& alert, int buttonIndex) override;

    // The news table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::TableView> newsTable;
    QPointer<kit::Button> btn_choose_house_buy;
    QPointer<kit::Button> btn_house_contrast;
    QPointer<kit::Button> btn_free_car;
    QPointer<kit::Button> btn_house_calculate;
    QPointer<kit::Button> btn_house_market_info;
    QPointer<kit::Button> btn_map_house;
    QPointer<kit::Button> btn_my_adviser;
    QPointer<kit::View> view_new_house;
    QPointer<kit::View> view_last_house;
    QPointer<kit::View> view_busniness;
    QPointer<kit::View> view_preferential;
    QPointer<kit::ImageView> imageView_line1;
    QPointer<kit::ImageView> imageView_line2;
    QPointer<kit::ImageView> imageView_line3;
    QPointer<kit::ImageView> imageView_line4;
    QPointer<kit::ImageView> imageView_line5;
    QPointer<kit::ActivityIndicator> activityIndicator;

    // The bar's controls, made anew with the bar.
    kit::Button* cityButton() const { return cityButton_; }
    kit::TextField* searchField() const { return searchField_; }
    kit::View* titleView() const { return titleView_; }
    // The update alert while it shows.
    kit::Alert* updateAlert() const { return updateAlert_; }
    // True while the base-data requests of this load are under way.
    bool isSyncing() const { return model_.isSyncing(); }

private:
    void requestDataWithGCD();
    // A request of the home sync; `done` gets the reply's rows when the server accepted with a
    // list, nothing otherwise.
    void setRequest(HomeViewControllerModel::Request request, std::function<void(kit::Value rows)> done);
    // The chosen city's news rows; `cityChanged` lets an empty list replace the shown rows.
    void refreshNews(bool cityChanged);
    void firstRunFinished();
    void storeSiteList(std::vector<Website> rows);
    void showNews();
    void layoutNewsTable();
    void adjustGrid();
    void checkUpdate(const QString& version);
    void push(const kit::Ref<kit::ViewController>& controller);

    HomeViewControllerModel model_;
    QPointer<kit::Button> cityButton_;
    QPointer<kit::TextField> searchField_;
    QPointer<kit::View> titleView_;
    QPointer<kit::Alert> updateAlert_;
};

// The layout "HomeViewController": the page in a scroll view (the four panels, the grid of
// entries, the adviser banner and the news table) with its spinner; fills the outlets and binds
// the entry actions.
void buildHomeViewController(HomeViewController* controller);
