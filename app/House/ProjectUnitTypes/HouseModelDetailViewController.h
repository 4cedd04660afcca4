#pragma once

#include "House/ProjectUnitTypes/HouseModelDetailViewControllerModel.h"
#include "House/ProjectUnitTypes/ModeCell.h"
#include "House/ProjectUnitTypes/NowChooseTableViewCell.h"
#include "House/ProjectPage/RecommendCounselorsCell.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class PBPhotoBrowser;

// The screen "户型详情": one unit type of a project, asked of the server when the page loads and
// again when a sign-in the page asked for brings the buyer back. A header picture (full screen on
// a tap), the figures with the calculator, the analysis, a row to choose a room, the project's
// other unit types and projects of the same district; the bottom bar marks the unit type as a
// favourite, asks the online consultants and calls the sales line; the bar shares it.
class HouseModelDetailViewController : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate,
                                       public ModeCellDelegate,
                                       public NowChooseDelegate,
                                       public RecommendCounselorsCellDelegate,
                                       public loginViewDelegate {
    Q_OBJECT

public:
    static const QString kLoadingTitle;  // "努力加载中..."
    static const QString kLoadFailure;  // "加载失败"
    static const QString kToggleFailure;  // "加载失败！"
    static const QString kNoPhone;  // "电话热线维护中..."
    static const QString kNoConsultant;  // "当前没有置业顾问在线"
    static constexpr int kFavouriteTypeUnitType = HouseModelDetailViewControllerModel::kFavouriteType;
    static constexpr double kSectionGap = 14;
    static constexpr double kTitledHeader = 40;
    static constexpr double kFooter = 0.1;
    static constexpr double kBottomBarHeight = 49;

    using Section = HouseModelDetailViewControllerModel::Section;

    HouseModelDetailViewController();

    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    kit::Value houseDic() const { return houseDic_; }
    void setGetDic(const kit::Value& value) { getDic_ = value; }
    kit::Value getDic() const { return getDic_; }

    void loadView() override;
    void viewDidLoad() override;

    void initLoadHttpData();
    void initViewWithData();
    // The replies: the unit type, and the favourite mark set or taken away.
    void getHousetypeDetailWithStatus(bool status, const kit::Value& result);
    void getFavoriteHouseWithStatus(bool status, const kit::Value& result);
    void getCancelCollectHouseTypeWithStatus(bool status, const kit::Value& result);

    void markbtnAction(kit::Button* sender);
    void sharedbtnAction(kit::Button* sender);
    void shareAllButtonClickHandler(kit::View* anchor);
    void topImgTap();
    void tapImage(const QStringList& addresses);
    void callPhone(kit::Button* sender);
    void toCallPhone(const QString& number);
    void callSaleHouse(kit::Button* sender);
    void toLookHouseCasting(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);

    void calculatorHandle() override;
    void nowChooseAction() override;
    void counselorsSelectPersonUsername(const QString& username) override;
    // Back from the sign-in the favourite asked for: the unit type is asked for again, so the page
    // shows what the account keeps (its favourite mark); the tap that asked is not repeated.
    void finishLoginAndBack() override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;

    // What the page shows and decides (HouseModelDetailViewControllerModel), for its tests.
    const HouseModelDetailViewControllerModel& model() const { return model_; }
    Section sectionKind(int section) const { return model_.sectionKind(section); }
    const kit::Value& houseTypeDetailDic() const { return model_.detail(); }
    bool iscollect() const { return model_.iscollect(); }
    std::optional<QString> description() const { return model_.description(); }
    QString phoneText() const { return model_.phoneText(); }
    QString headerImageAddress() const { return model_.headerImageAddress(); }
    QString shareText() const { return model_.shareText(); }
    static QString shareTextFor(const kit::Value& dic)
    {
        return HouseModelDetailViewControllerModel::shareTextFor(dic);
    }
    kit::Button* shareButton() const { return shareButton_; }
    kit::ImageView* headerImage() const { return headerImage_; }
    kit::Button* favouriteButton() const { return btn_collect; }
    kit::Button* consultButton() const { return btn_consult; }
    std::shared_ptr<PBPhotoBrowser> photoBrowser() const { return photoBrowser_.lock(); }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> view_bottom;
    QPointer<kit::Button> btn_sallHouse;
    QPointer<kit::Button> btn_consult;
    QPointer<kit::Button> btn_collect;

private:
    void buildNavigationBar();
    void showFavouriteState();

    QString hid_{};
    int htype_{};
    kit::Value houseDic_{};
    kit::Value getDic_{};

    HouseModelDetailViewControllerModel model_;
    QPointer<kit::ImageView> headerImage_;
    QPointer<kit::Button> shareButton_;
    std::weak_ptr<PBPhotoBrowser> photoBrowser_;
};

// The layout "HouseModelDetailViewController": the table above the bottom bar with its buttons; the
// header picture, which a tap shows full screen; a titled section's header.
void buildHouseModelDetailViewController(HouseModelDetailViewController* controller);
kit::ImageView* makeUnitTypeHeaderPicture(HouseModelDetailViewController* controller);
kit::View* makeUnitTypeSectionHeader(const QString& title);
