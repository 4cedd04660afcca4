#include "House/ProjectCompare/HousingContrastViewController.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/ChartHost.h"
#include "House/ProjectCompare/ContrastCells.h"
#include "House/ProjectCompare/ContrastRows.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Style/AppStyle.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QUrl>

#include <array>
#include <optional>
#include <type_traits>

using kit::Value;

const QString HousingContrastViewController::kTitle = QStringLiteral("房屋对比");
const QString HousingContrastViewController::kLoadingText = QStringLiteral("加载中...");
const QString HousingContrastViewController::kFailureText = QStringLiteral("加载失败");

const QString HousingContrastViewController::kChartPage = QStringLiteral("price_trend.html");

HousingContrastViewController::HousingContrastViewController()
    : chart_(std::make_unique<ChartHost>(kChartPage, QStringLiteral("show({});")))
{
}

HousingContrastViewController::~HousingContrastViewController()
{
    // The chart page goes back to be kept while the screen is whole.
    chart_.reset();
    // The pager lives on the window, past this screen.
    if (pager_)
        pager_->delegate = nullptr;
}

void HousingContrastViewController::loadView()
{
    buildHousingContrastViewController(this);
}

void HousingContrastViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    // The automatic opening of the chooser names the screen only once the chooser has closed.
    if (flag_ != 0 && firstLoad_ == 0)
        delete navigationItem().titleView.data();
    if (_mainTabView) {
        _mainTabView->setHidden(true);
        _mainTabView->setDataSource(this);
        _mainTabView->setDelegate(this);
    }
    if (_buildingContrasBtn)
        _buildingContrasBtn->setSelected(true);
    if (_statusBtn)
        _statusBtn->setSelected(true);
    if (_title1)
        _title1->setHidden(true);
    if (_title2)
        _title2->setHidden(true);
    contrastType_ = ContrastRows::General;
    titleArray_ = ContrastRows::titles(contrastType_);
    for (kit::Label* separator : {label_vertical_first.data(), label_vertical_second.data()}) {
        if (separator)
            separator->setBackgroundColor(AppStyle::Colour::paleLine());
    }

    kit::onTap(_addBuilding_1, this, &HousingContrastViewController::addBuilding);
    kit::onTap(_addBuilding_2, this, &HousingContrastViewController::addBuilding);
    kit::onTap(_buildingContrasBtn, this, &HousingContrastViewController::buildingContrasBtnPressed);
    kit::onTap(_houseMouldContrasBtn, this, &HousingContrastViewController::houseMouldContrasBtnBtnPressed);
    kit::onTap(_mouthContrasBtn, this, &HousingContrastViewController::mouthContrasBtnPressed);
    kit::onTap(_statusBtn, this, &HousingContrastViewController::statusBtnButtonPressed);
    kit::onTap(_priceInfoBtn, this, &HousingContrastViewController::priceInfoBtnButtonPressed);
    kit::onTap(_buildingProgressBtn, this, &HousingContrastViewController::buildingProgressBtnButtonPressed);
    kit::onTap(_surroundingBtn, this, &HousingContrastViewController::surroundingBtnButtonPressed);

    if (_line && _buildingContrasBtn) {
        const double width = kit::Window::screenSize().width();
        _line->setFrame(QRectF(0, _buildingContrasBtn->frame().bottom(), width / 3, 2));
    }
    placeTable();
}

void HousingContrastViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The automatic opening of the chooser names the screen only once the chooser has closed.
    if (flag_ != 0 && firstLoad_ == 0)
        return;
    if (!navigationItem().titleView)
        AppStyle::dressPushedScreen(this, kTitle);
}

void HousingContrastViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (flag_ != 0 && firstLoad_ == 0) {
        addBuilding();
        firstLoad_ = 1;
    }
}

void HousingContrastViewController::addBuilding()
{
    auto chooser = std::make_shared<BuildingListViewController>();
    chooser->setDelegate(this);
    if (flag_ != 0 && firstLoad_ == 0)
        chooser->setFlag(1);
    chooser->setHadContrastArr(currentContrastArr_.copy());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(chooser, true);
}

void HousingContrastViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// ---- Loading

void HousingContrastViewController::contrastHouseWithContrastArr(const Value& contrastArr)
{
    currentContrastArr_ = contrastArr.isArray() ? contrastArr.copy() : Value::array();
    loadHttpDatas(currentContrastArr_);
}

void HousingContrastViewController::loadHttpDatas(const Value& rows)
{
    ++generation_;
    loadFinish_ = 0;
    contrastDicFirst_ = Value::dictionary();
    contrastDicSecond_ = Value::dictionary();
    // Shown first: a request that cannot be built reports its failure before it returns, and that
    // failure's text must not be covered by a busy overlay nobody dismisses.
    AppStyle::Hud::progress(kLoadingText);
    const qsizetype count = std::min<qsizetype>(rows.count(), 2);
    for (qsizetype i = 0; i < count; ++i)
        sendContrastRequest(static_cast<int>(i), rows.at(i));
}

void HousingContrastViewController::sendContrastRequest(int side, const Value& row)
{
    const quint64 generation = generation_;
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getHouseContrastWithStatus, this,
                                             [this, generation, side](bool status, const Value& result) {
                                                 getHouseContrast(generation, side, status, result);
                                             });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postHouseContrastWithHid(row["hid"], row["htype"].intValue());
}

void HousingContrastViewController::getHouseContrast(quint64 generation, int side, bool status, const Value& result)
{
    // A reply of a pair the user has since replaced belongs to no column.
    if (generation != generation_) {
        ++droppedReplies_;
        return;
    }
    ++loadFinish_;
    // The loading overlay stays until both columns are in; a failure's text replaces it.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer) {
        if (contrastDicFirst_.isEmpty())
            showAddLook(0);
        if (contrastDicSecond_.isEmpty())
            showAddLook(1);
        return;
    }
    if (!reply) {
        // The slot no longer stands for a project of this comparison.
        showAddLook(side);
        return;
    }
    Value& target = side == 0 ? contrastDicFirst_ : contrastDicSecond_;
    for (const auto& [key, value] : reply.data().entries())
        target.set(key, value);
    fillSlot(side);
    if (loadFinish_ == 2) {
        AppStyle::Hud::dismiss();
        updateViewWithData();
    }
}

void HousingContrastViewController::showAddLook(int side)
{
    kit::Button* button = side == 0 ? _addBuilding_1 : _addBuilding_2;
    kit::ImageView* picture = side == 0 ? _add1Back : _add2Back;
    kit::Label* name = side == 0 ? _title1 : _title2;
    if (button) {
        button->setBackgroundColor(AppStyle::Colour::selectedRow);
        button->setImage(kit::Image::named(QStringLiteral("add_icon")), kit::Control::Normal);
    }
    if (picture)
        kit::setImageWithURL(picture, QUrl(), kit::Image());
    if (name)
        name->setHidden(true);
}

void HousingContrastViewController::fillSlot(int side)
{
    const Value& data = side == 0 ? contrastDicFirst_ : contrastDicSecond_;
    kit::Button* button = side == 0 ? _addBuilding_1 : _addBuilding_2;
    kit::ImageView* picture = side == 0 ? _add1Back : _add2Back;
    kit::Label* name = side == 0 ? _title1 : _title2;
    if (name) {
        name->setHidden(false);
        name->setText(ContrastRows::text(data["name"]));
    }
    if (button) {
        button->setBackgroundColor(AppStyle::Colour::clear);
        button->setImage(kit::Image(), kit::Control::Normal);
    }
    if (picture) {
        const QString path = ContrastRows::text(data["iamge"]);
        const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x850"));
        if (path.isEmpty())
            kit::setImageWithURL(picture, QUrl(), placeholder);
        else
            kit::setImageWithURL(picture, QUrl(HouseCell::pictureAddress(path)), placeholder);
    }
}

void HousingContrastViewController::updateViewWithData()
{
    if (_mainTabView)
        _mainTabView->setHidden(false);
    houseTypeArrFirst_ = ContrastRows::flattenedUnitTypes(contrastDicFirst_);
    houseTypeArrSecond_ = ContrastRows::flattenedUnitTypes(contrastDicSecond_);
    if (contrastType_ == ContrastRows::Scores)
        mouthContrasBtnPressed();
    else if (contrastType_ == ContrastRows::UnitTypes)
        houseMouldContrasBtnBtnPressed();
    else
        buildingContrasBtnPressed();
}

// ---- Tabs

void HousingContrastViewController::selectSubTab(kit::Button* selected, int contrastType)
{
    for (kit::Button* button :
         {_statusBtn.data(), _priceInfoBtn.data(), _buildingProgressBtn.data(), _surroundingBtn.data()}) {
        if (button)
            button->setSelected(button == selected);
    }
    contrastType_ = contrastType;
    titleArray_ = ContrastRows::titles(contrastType);
    if (_mainTabView)
        _mainTabView->reloadData();
}

void HousingContrastViewController::statusBtnButtonPressed()
{
    selectSubTab(_statusBtn, ContrastRows::General);
}

void HousingContrastViewController::priceInfoBtnButtonPressed()
{
    selectSubTab(_priceInfoBtn, ContrastRows::Price);
}

void HousingContrastViewController::buildingProgressBtnButtonPressed()
{
    selectSubTab(_buildingProgressBtn, ContrastRows::Progress);
}

void HousingContrastViewController::surroundingBtnButtonPressed()
{
    selectSubTab(_surroundingBtn, ContrastRows::Surroundings);
}

void HousingContrastViewController::selectTopTab(kit::Button* selected, double underlineX)
{
    for (kit::Button* button : {_buildingContrasBtn.data(), _houseMouldContrasBtn.data(), _mouthContrasBtn.data()}) {
        if (button)
            button->setSelected(button == selected);
    }
    kit::animate(kUnderlineDuration, [this, underlineX] {
        if (_line)
            _line->setFrame(QRectF(underlineX, _line->frame().y(), _line->frame().width(), _line->frame().height()));
    });
}

void HousingContrastViewController::buildingContrasBtnPressed()
{
    selectTopTab(_buildingContrasBtn, 0);
    // Back from the scores or unit types, the project tab shows the sub-tab chosen before.
    if (contrastType_ == ContrastRows::Scores || contrastType_ == ContrastRows::UnitTypes)
        contrastType_ = ContrastRows::General;
    userInterface();
    placeTable();
    if (_statusBtn && _statusBtn->isSelected())
        statusBtnButtonPressed();
    else if (_priceInfoBtn && _priceInfoBtn->isSelected())
        priceInfoBtnButtonPressed();
    else if (_buildingProgressBtn && _buildingProgressBtn->isSelected())
        buildingProgressBtnButtonPressed();
    else if (_surroundingBtn && _surroundingBtn->isSelected())
        surroundingBtnButtonPressed();
}

void HousingContrastViewController::mouthContrasBtnPressed()
{
    const double width = kit::Window::screenSize().width();
    contrastType_ = ContrastRows::Scores;
    selectTopTab(_mouthContrasBtn, width * 2 / 3);
    userInterface();
    placeTable();
    titleArray_ = ContrastRows::titles(contrastType_);
    if (_mainTabView)
        _mainTabView->reloadData();
}

void HousingContrastViewController::houseMouldContrasBtnBtnPressed()
{
    const double width = kit::Window::screenSize().width();
    contrastType_ = ContrastRows::UnitTypes;
    selectTopTab(_houseMouldContrasBtn, width / 3);
    userInterface();
    placeTable();
    titleArray_ = ContrastRows::titles(contrastType_);
    if (_mainTabView)
        _mainTabView->reloadData();
}

void HousingContrastViewController::userInterface()
{
    // The scores and unit types have no sub-tabs: their bar goes and the table moves up in its place.
    const bool bare = contrastType_ == ContrastRows::Scores || contrastType_ == ContrastRows::UnitTypes;
    if (_buildingInfoCTView)
        _buildingInfoCTView->setHidden(bare);
}

void HousingContrastViewController::placeTable()
{
    if (!_mainTabView || !_addBtnView)
        return;
    const QSizeF screen = kit::Window::screenSize();
    double bottom = _addBtnView->frame().bottom();
    if (_buildingInfoCTView && _buildingInfoCTView->isHidden())
        bottom -= kSubTabBarHeight;
    _mainTabView->setFrame(QRectF(0, bottom + 10, view()->frame().width(), screen.height() - bottom - 11));
}

// ---- Unit-type pictures

void HousingContrastViewController::houseTypeTapFirst(int section)
{
    openPager(1, section);
}

void HousingContrastViewController::houseTypeTapSecond(int section)
{
    openPager(2, section);
}

void HousingContrastViewController::openPager(int side, int section)
{
    if (section < 0 || section >= totalHouseTypeArr_.size())
        return;
    const Value entry = ContrastRows::apartmentNamed(side == 1 ? contrastDicFirst_ : contrastDicSecond_,
                                                     totalHouseTypeArr_.at(section));
    if (!entry.isDictionary())
        return;
    kit::Window* window = view() ? view()->window() : nullptr;
    if (!window)
        return;
    HouseTypeImgView* pager = HouseTypeImgView::loadFromNib();
    pager->delegate = this;
    pager->initHouseTypeView(entry);
    pager->getDic = entry;
    pager->flag = side;
    pager->setFrame(QRectF(QPointF(0, 0), kit::Window::screenSize()));
    window->addSubview(pager);
    pager_ = pager;
}

void HousingContrastViewController::houseTypeImgAcitonWithCurrentDic(const Value& current, const Value& getDic,
                                                                     qint64 flag)
{
    Value& items = flag == 1 ? houseTypeArrFirst_ : houseTypeArrSecond_;
    if (items.isEmpty())
        return;
    const QString tname = ContrastRows::text(getDic["tname"]);
    for (qsizetype i = 0; i < items.count(); ++i) {
        if (ContrastRows::text(items.at(i)["tname"]) != tname)
            continue;
        Value picked = current.isDictionary() ? current.copy() : Value::dictionary();
        picked.set(QStringLiteral("tname"), items.at(i)["tname"]);
        items.replace(i, picked);
    }
    if (_mainTabView)
        _mainTabView->reloadData();
}

// ---- Table

namespace {

bool bothSides(const Value& first, const Value& second)
{
    return !first.isEmpty() && !second.isEmpty();
}

}  // namespace

int HousingContrastViewController::numberOfSections(kit::TableView&)
{
    if (contrastType_ != ContrastRows::UnitTypes)
        return 1;
    totalHouseTypeArr_ = ContrastRows::unitTypeNames(contrastDicFirst_, contrastDicSecond_);
    return static_cast<int>(totalHouseTypeArr_.size());
}

int HousingContrastViewController::numberOfRowsInSection(kit::TableView&, int)
{
    if (!bothSides(contrastDicFirst_, contrastDicSecond_))
        return 0;
    return ContrastRows::rowsPerSection(contrastType_);
}

double HousingContrastViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return ContrastRows::rowHeight(contrastType_, indexPath.row);
}

double HousingContrastViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return contrastType_ == ContrastRows::UnitTypes && section > 0 ? 10 : 0.1;
}

double HousingContrastViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

double HousingContrastViewController::columnWidth() const
{
    const double V = _mainTabView ? _mainTabView->frame().width() : kit::Window::screenSize().width();
    return (V - 81 - 20) * 0.5;
}

kit::TableViewCell* HousingContrastViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                         const kit::IndexPath& indexPath)
{
    const int row = indexPath.row;
    const double h = ContrastRows::rowHeight(contrastType_, row);
    const double c = columnWidth();
    if (contrastType_ == ContrastRows::UnitTypes) {
        const int section = indexPath.section;
        const QString name = totalHouseTypeArr_.value(section);
        const std::array<Value, 2> items{ContrastRows::itemNamed(houseTypeArrFirst_, name),
                                         ContrastRows::itemNamed(houseTypeArrSecond_, name)};
        if (row == 0) {
            auto* cell = dequeue<ContrastPictureCell>(tableView);
            std::array<std::optional<ContrastPictureCell::Side>, 2> sides;
            for (size_t side = 0; side < 2; ++side) {
                if (!items[side].isDictionary())
                    continue;
                const QString path = ContrastRows::text(items[side]["img"]);
                sides[side] = ContrastPictureCell::Side{
                    path.isEmpty() ? QString() : HouseCell::pictureAddress(path),
                    ContrastRows::pictureCountText(side == 0 ? contrastDicFirst_ : contrastDicSecond_, name)};
            }
            cell->configure(name, h, c, section, sides);
            return cell;
        }
        auto* cell = dequeue<ContrastTextCell>(tableView);
        std::array<std::optional<QString>, 2> texts;
        for (size_t side = 0; side < 2; ++side)
            if (items[side].isDictionary())
                texts[side] = ContrastRows::unitTypeText(row, items[side]);
        cell->configure(titleArray_.value(row - 1), h, c, texts, false);
        return cell;
    }
    const QString title = titleArray_.value(row);
    if (contrastType_ == ContrastRows::Scores) {
        auto* cell = dequeue<ContrastScoreCell>(tableView);
        cell->configure(
            title, h, c,
            {ContrastRows::scoreText(row, contrastDicFirst_), ContrastRows::scoreText(row, contrastDicSecond_)},
            {ContrastRows::ratingCountText(contrastDicFirst_), ContrastRows::ratingCountText(contrastDicSecond_)});
        return cell;
    }
    if (contrastType_ == ContrastRows::Price && row == ContrastRows::kPriceChartRow) {
        auto* cell = dequeue<ContrastChartCell>(tableView);
        // Taken or made in the screen's view, then moved into the row: a page moved to another
        // parent draws again once its size changes, which the row's configure does.
        chart_->takeOrMake(view(), QRectF(0, 0, kit::Window::screenSize().width(), h));
        cell->configure(title, h, chart_->view());
        drawChart();
        return cell;
    }
    auto* cell = dequeue<ContrastTextCell>(tableView);
    cell->configure(title, h, c,
                    {ContrastRows::factText(contrastType_, row, contrastDicFirst_),
                     ContrastRows::factText(contrastType_, row, contrastDicSecond_)},
                    true);
    return cell;
}

template <class Cell>
Cell* HousingContrastViewController::dequeue(kit::TableView& table)
{
    if (auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
        return cell;
    auto* cell = new Cell();
    if constexpr (std::is_same_v<Cell, ContrastPictureCell>) {
        cell->onPicture = kit::guarded(this, [this](int side, int section) {
            if (side == 0)
                houseTypeTapFirst(section);
            else
                houseTypeTapSecond(section);
        });
    }
    return cell;
}

kit::WebView* HousingContrastViewController::chartView() const
{
    return chart_ ? chart_->view() : nullptr;
}

void HousingContrastViewController::drawChart()
{
    // The shared page is handed the pair's series once; a row shown again draws nothing new.
    const QString script = ContrastRows::chartScript(contrastDicFirst_, contrastDicSecond_);
    if (script == lastChartScript_ || script == pendingChartScript_)
        return;
    lastChartScript_.clear();
    pendingChartScript_ = script;
    // The page's `show` answers nothing: the last statement's 1 says that the script ran.
    chart_->draw(script + QStringLiteral("\n1;"), kit::guarded(this, [this, script](const Value&) {
                     if (pendingChartScript_ != script)
                         return;
                     pendingChartScript_.clear();
                     lastChartScript_ = script;
                 }));
}
