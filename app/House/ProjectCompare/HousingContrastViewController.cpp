/*
 * Drives a two-column comparison: a pair picked in the chooser becomes numbered requests, each
 * accepted reply fills the left (0) or right (1) side in the model, and the table is revealed once
 * the model reports both sides in. The model holds the pair, the sides and the chosen tab and
 * aspect; the screen keeps what it derives from them, namely the row titles, the unit-type names
 * and the chart scripts. A change of tab or aspect goes to the model first and then through
 * showChosen, which refreshes the layout, the titles and the table in that order. Section numbers
 * index the name list built in numberOfSections, so the cells and the picture pager rely on the
 * table having been counted first.
 */
#include "House/ProjectCompare/HousingContrastViewController.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectPage/ChartHost.h"
#include "House/ProjectCompare/ContrastCells.h"
#include "House/ProjectCompare/ContrastRows.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QUrl>

#include <array>
#include <optional>
#include <type_traits>
#include <utility>

using kit::Value;

const QString HousingContrastViewController::kTitle = QStringLiteral("房屋对比");
const QString HousingContrastViewController::kLoadingText = QStringLiteral("加载中...");
const QString HousingContrastViewController::kFailureText = QStringLiteral("加载失败");

const QString HousingContrastViewController::kChartPage = QStringLiteral("price_trend.html");

HousingContrastViewController::HousingContrastViewController()
    : chart_(std::make_unique<ChartHost>(kChartPage, QStringLiteral("show({});")))
{
}

// The chart host is released here in the body, before any member or base class is destroyed.
// pager_ is a QPointer, so it reads null if the pager is already gone; a pager still open loses
// its delegate and cannot call back into a destroyed screen.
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
    if (model_.opensChooserFirst())
        delete navigationItem().titleView.data();
    // The table stays hidden until updateViewWithData shows it, which happens once both replies
    // are in.
    if (_mainTabView) {
        _mainTabView->setHidden(true);
        _mainTabView->setDataSource(this);
        _mainTabView->setDelegate(this);
    }
    // The name labels stay hidden until fillSlot has a project name to put in them.
    if (_title1)
        _title1->setHidden(true);
    if (_title2)
        _title2->setHidden(true);
    titleArray_ = ContrastRows::titles(model_.contrastType());
    for (kit::Label* separator : {label_vertical_first.data(), label_vertical_second.data()}) {
        if (separator)
            separator->setBackgroundColor(AppStyle::Colour::paleLine());
    }

    // Both slots open the same chooser, which hands back a whole pair; there is no path that
    // replaces one side alone.
    kit::onTap(_addBuilding_1, this, &HousingContrastViewController::addBuilding);
    kit::onTap(_addBuilding_2, this, &HousingContrastViewController::addBuilding);
    if (_tabs) {
        // Chosen before the handler is attached, so setting the initial tab cannot run showTab
        // while the screen is still being set up.
        _tabs->choose(static_cast<int>(model_.tab()));
        // The tabs' actions, in the strip's order.
        _tabs->onChoose(this, [this](int tab) {
            if (tab == static_cast<int>(HousingContrastViewControllerModel::Tab::UnitTypes))
                houseMouldContrasBtnBtnPressed();
            else if (tab == static_cast<int>(HousingContrastViewControllerModel::Tab::Scores))
                mouthContrasBtnPressed();
            else
                buildingContrasBtnPressed();
        });
    }
    kit::onTap(_statusBtn, this, &HousingContrastViewController::statusBtnButtonPressed);
    kit::onTap(_priceInfoBtn, this, &HousingContrastViewController::priceInfoBtnButtonPressed);
    kit::onTap(_buildingProgressBtn, this, &HousingContrastViewController::buildingProgressBtnButtonPressed);
    kit::onTap(_surroundingBtn, this, &HousingContrastViewController::surroundingBtnButtonPressed);

    showAspects();
    placeTable();
}

void HousingContrastViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The automatic opening of the chooser names the screen only once the chooser has closed.
    if (model_.opensChooserFirst())
        return;
    // viewDidLoad deletes the title view when the chooser is to open by itself. The first
    // appearance after that opening finds none and dresses the screen again; on other appearances
    // the title is still there and is left alone.
    if (!navigationItem().titleView)
        AppStyle::dressPushedScreen(this, kTitle);
}

void HousingContrastViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (model_.opensChooserFirst()) {
        // addBuilding asks the model whether this is the automatic opening in order to set the
        // chooser's flag, so chooserOpened has to come after it.
        addBuilding();
        model_.chooserOpened();
    }
}

void HousingContrastViewController::addBuilding()
{
    auto chooser = std::make_shared<BuildingListViewController>();
    chooser->setDelegate(this);
    if (model_.opensChooserFirst())
        chooser->setFlag(1);
    // The chooser is given a copy of the current pair, so its ticking is kept apart from the pair
    // that the columns are showing.
    chooser->setHadContrastArr(model_.pair().copy());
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
    loadHttpDatas(contrastArr);
}

void HousingContrastViewController::loadHttpDatas(const Value& rows)
{
    // Has to run before the loop: it starts the new comparison, and each sendContrastRequest reads
    // the generation that belongs to it.
    const Value requests = model_.begin(rows);
    // Shown first: a request that cannot be built reports its failure before it returns, and that
    // failure's text must not be covered by a busy overlay nobody dismisses.
    AppStyle::Hud::progress(kLoadingText);
    // The position in the list is the side: request 0 fills the left column and request 1 the
    // right.
    for (qsizetype i = 0; i < requests.count(); ++i)
        sendContrastRequest(static_cast<int>(i), requests.at(i));
}

void HousingContrastViewController::sendContrastRequest(int side, const Value& row)
{
    // Taken by value at sending time. If the user picks another pair before the answer comes, the
    // reply still carries its old number and getHouseContrast can tell it apart.
    const quint64 generation = model_.generation();
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getHouseContrastWithStatus, this,
                                             [this, generation, side](bool status, const Value& result) {
                                                 getHouseContrast(generation, side, status, result);
                                             });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postHouseContrastWithHid(row["hid"], row["htype"].intValue());
}

// Sorts a reply into four outcomes: outdated and ignored, no answer, refused for this side, or
// filled in. Replies may come in either order; with the right one first, its slot is filled at
// once but the table waits until the left one makes fill report both in.
void HousingContrastViewController::getHouseContrast(quint64 generation, int side, bool status, const Value& result)
{
    // A reply of a pair the user has since replaced belongs to no column.
    if (!model_.take(generation))
        return;
    // The loading overlay stays until both columns are in; a failure's text replaces it.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kFailureText, .overlay = QVReplyOverlay::None});
    // Without an answer, each side that is still empty goes back to the add look, not just the one
    // that asked; a side already filled keeps its project. If the other side's reply is still on
    // its way and succeeds, fillSlot replaces the add look again.
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer) {
        if (model_.side(0).isEmpty())
            showAddLook(0);
        if (model_.side(1).isEmpty())
            showAddLook(1);
        return;
    }
    if (!reply) {
        // The slot no longer stands for a project of this comparison.
        showAddLook(side);
        return;
    }
    // The model is filled first because fillSlot reads the name and picture back from it.
    const bool bothIn = model_.fill(side, reply.data());
    fillSlot(side);
    if (bothIn) {
        AppStyle::Hud::dismiss();
        updateViewWithData();
    }
}

// Counterpart of fillSlot. Both set the button's background and icon, the picture and the name's
// visibility, so a slot can switch either way without leftovers; something new set in one needs
// its reverse in the other.
void HousingContrastViewController::showAddLook(int side)
{
    kit::Button* button = side == 0 ? _addBuilding_1 : _addBuilding_2;
    kit::ImageView* picture = side == 0 ? _add1Back : _add2Back;
    kit::Label* name = side == 0 ? _title1 : _title2;
    if (button) {
        button->setBackgroundColor(AppStyle::Colour::selectedRow);
        button->setImage(kit::Image::named(QStringLiteral("add_icon")), kit::Control::Normal);
    }
    // An empty address with an empty image leaves no earlier project's picture behind the add
    // icon.
    if (picture)
        kit::setImageWithURL(picture, QUrl(), kit::Image());
    if (name)
        name->setHidden(true);
}

void HousingContrastViewController::fillSlot(int side)
{
    const Value& data = model_.side(side);
    kit::Button* button = side == 0 ? _addBuilding_1 : _addBuilding_2;
    kit::ImageView* picture = side == 0 ? _add1Back : _add2Back;
    kit::Label* name = side == 0 ? _title1 : _title2;
    if (name) {
        name->setHidden(false);
        name->setText(ContrastRows::text(data["name"]));
    }
    if (button) {
        // The button loses its look but keeps its tap, so a filled slot still opens the chooser.
        button->setBackgroundColor(AppStyle::Colour::clear);
        button->setImage(kit::Image(), kit::Control::Normal);
    }
    if (picture) {
        // A missing path, including the text "<null>", reads as empty. It then goes out as an
        // empty address with the placeholder, instead of being built into a picture address that
        // leads nowhere.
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
    // The unit-type cells read the flattened lists, so these must exist before showTab reloads the
    // table.
    model_.flattenUnitTypes();
    showTab(model_.tab());
}

// ---- Tabs

void HousingContrastViewController::showTab(HousingContrastViewControllerModel::Tab tab)
{
    model_.chooseTab(tab);
    // The strip is set here as well because updateViewWithData and the public tab actions arrive
    // without a tap on it.
    if (_tabs)
        _tabs->choose(static_cast<int>(tab));
    showChosen();
}

void HousingContrastViewController::showAspect(int aspect)
{
    model_.chooseAspect(aspect);
    showChosen();
}

// The order matters: showAspects decides whether the aspect bar is hidden, placeTable reads that
// to find the table's top, and the titles must match the new type before the reload asks for
// cells.
void HousingContrastViewController::showChosen()
{
    showAspects();
    placeTable();
    titleArray_ = ContrastRows::titles(model_.contrastType());
    if (_mainTabView)
        _mainTabView->reloadData();
}

void HousingContrastViewController::showAspects()
{
    // The scores and unit types have no aspects: their bar goes and the table moves up in its place.
    if (_buildingInfoCTView)
        _buildingInfoCTView->setHidden(!model_.showsAspects());
    // Selection follows aspect() and not contrastType(), since under the scores or unit types the
    // latter is none of these four values.
    const std::pair<kit::Button*, int> aspects[] = {{_statusBtn, ContrastRows::General},
                                                    {_priceInfoBtn, ContrastRows::Price},
                                                    {_buildingProgressBtn, ContrastRows::Progress},
                                                    {_surroundingBtn, ContrastRows::Surroundings}};
    for (const auto& [button, aspect] : aspects) {
        if (button)
            button->setSelected(model_.aspect() == aspect);
    }
}

void HousingContrastViewController::statusBtnButtonPressed()
{
    showAspect(ContrastRows::General);
}

void HousingContrastViewController::priceInfoBtnButtonPressed()
{
    showAspect(ContrastRows::Price);
}

void HousingContrastViewController::buildingProgressBtnButtonPressed()
{
    showAspect(ContrastRows::Progress);
}

void HousingContrastViewController::surroundingBtnButtonPressed()
{
    showAspect(ContrastRows::Surroundings);
}

void HousingContrastViewController::buildingContrasBtnPressed()
{
    showTab(HousingContrastViewControllerModel::Tab::Projects);
}

void HousingContrastViewController::houseMouldContrasBtnBtnPressed()
{
    showTab(HousingContrastViewControllerModel::Tab::UnitTypes);
}

void HousingContrastViewController::mouthContrasBtnPressed()
{
    showTab(HousingContrastViewControllerModel::Tab::Scores);
}

// Puts the table 10 below the header and ends it 1 above the page's bottom. With a header bottom
// of 200 and a page bottom of 800, the table starts at 210 and is 589 high, ending at 799. With
// the aspect bar hidden, the header counts as ending at 150, so the table starts at 160 with a
// height of 639 and still ends at 799.
void HousingContrastViewController::placeTable()
{
    if (!_mainTabView || !_addBtnView)
        return;
    const QRectF page = AppStyle::Page::frame();
    double bottom = _addBtnView->frame().bottom();
    if (_buildingInfoCTView && _buildingInfoCTView->isHidden())
        bottom -= kSubTabBarHeight;
    _mainTabView->setFrame(QRectF(0, bottom + 10, view()->frame().width(), page.bottom() - bottom - 11));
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

// Here side is 1 for left and 2 for right, unlike the 0 and 1 used for the columns elsewhere. The
// same number is stored in the pager's flag and comes back in houseTypeImgAcitonWithCurrentDic.
void HousingContrastViewController::openPager(int side, int section)
{
    // A side without this unit type yields no dictionary, and the tap then opens nothing.
    const Value entry = model_.apartmentAt(side, totalHouseTypeArr_, section);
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
    // Over the whole window, bar included.
    pager->setFrame(QRectF(QPointF(0, 0), kit::Window::screenSize()));
    window->addSubview(pager);
    // Only observed here, for the destructor; the QPointer turns null by itself when the pager is
    // deleted.
    pager_ = pager;
}

void HousingContrastViewController::houseTypeImgAcitonWithCurrentDic(const Value& current, const Value& getDic,
                                                                     qint64 flag)
{
    // flag is the 1 or 2 that openPager stored, and the entry's tname says which unit type the
    // choice belongs to. When the model does not take the choice, the rows are unchanged and no
    // reload is needed.
    if (!model_.pickUnitType(static_cast<int>(flag), current, ContrastRows::text(getDic["tname"])))
        return;
    if (_mainTabView)
        _mainTabView->reloadData();
}

// ---- Table

int HousingContrastViewController::numberOfSections(kit::TableView&)
{
    if (model_.contrastType() != ContrastRows::UnitTypes)
        return 1;
    // Rebuilt whenever the table counts its sections, so that section numbers match the current
    // sides. If the left side has A and B and the right side B and C, the list is A, B, C and the
    // table has three sections, B being shared by both columns.
    totalHouseTypeArr_ = ContrastRows::unitTypeNames(model_.side(0), model_.side(1));
    return static_cast<int>(totalHouseTypeArr_.size());
}

int HousingContrastViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // With one side still missing no rows are offered, so no cell is built from half a pair.
    if (!model_.hasBothSides())
        return 0;
    return ContrastRows::rowsPerSection(model_.contrastType());
}

double HousingContrastViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return ContrastRows::rowHeight(model_.contrastType(), indexPath.row);
}

double HousingContrastViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // Three unit-type sections get header heights of 0.1, 10 and 10: the gap separates sections
    // without pushing the first one down.
    return model_.contrastType() == ContrastRows::UnitTypes && section > 0 ? 10 : 0.1;
}

double HousingContrastViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

// Both columns get the same width: what the table has left after the fixed 81 and 20, halved. A
// table 375 wide gives (375 - 81 - 20) * 0.5 = 137. Without a table the page's width stands in.
double HousingContrastViewController::columnWidth() const
{
    const double V = _mainTabView ? _mainTabView->frame().width() : AppStyle::Page::frame().width();
    return (V - 81 - 20) * 0.5;
}

kit::TableViewCell* HousingContrastViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                         const kit::IndexPath& indexPath)
{
    const int row = indexPath.row;
    const double h = ContrastRows::rowHeight(model_.contrastType(), row);
    const double c = columnWidth();
    if (model_.contrastType() == ContrastRows::UnitTypes) {
        const int section = indexPath.section;
        // QStringList::value gives an empty name for a section outside the list instead of
        // failing.
        const QString name = totalHouseTypeArr_.value(section);
        const std::array<Value, 2> items{ContrastRows::itemNamed(model_.unitTypes(0), name),
                                         ContrastRows::itemNamed(model_.unitTypes(1), name)};
        if (row == 0) {
            auto* cell = dequeue<ContrastPictureCell>(tableView);
            // An unset side means that the project has no such unit type. A side that is set but
            // has an empty address means that the type exists without a picture, so the cell can
            // tell the two apart.
            std::array<std::optional<ContrastPictureCell::Side>, 2> sides;
            for (size_t side = 0; side < 2; ++side) {
                if (!items[side].isDictionary())
                    continue;
                const QString path = ContrastRows::text(items[side]["img"]);
                sides[side] = ContrastPictureCell::Side{path.isEmpty() ? QString() : HouseCell::pictureAddress(path),
                                                        ContrastRows::pictureCountText(model_.side(side), name)};
            }
            cell->configure(name, h, c, section, sides);
            return cell;
        }
        auto* cell = dequeue<ContrastTextCell>(tableView);
        // As in the picture row, an unset text marks a side without this unit type, which differs
        // from a type whose value is empty.
        std::array<std::optional<QString>, 2> texts;
        for (size_t side = 0; side < 2; ++side)
            if (items[side].isDictionary())
                texts[side] = ContrastRows::unitTypeText(row, items[side]);
        // Row 0 is the picture row and has no entry in titleArray_, so titles are shifted by one:
        // row 1 takes title 0 and row 4 takes title 3. unitTypeText above takes the unshifted row.
        cell->configure(titleArray_.value(row - 1), h, c, texts, false);
        return cell;
    }
    const QString title = titleArray_.value(row);
    if (model_.contrastType() == ContrastRows::Scores) {
        auto* cell = dequeue<ContrastScoreCell>(tableView);
        cell->configure(title, h, c,
                        {ContrastRows::scoreText(row, model_.side(0)), ContrastRows::scoreText(row, model_.side(1))},
                        {ContrastRows::ratingCountText(model_.side(0)), ContrastRows::ratingCountText(model_.side(1))});
        return cell;
    }
    // The chart row has to be caught before the plain text cell below, because factText does not
    // cover it.
    if (model_.contrastType() == ContrastRows::Price && row == ContrastRows::kPriceChartRow) {
        auto* cell = dequeue<ContrastChartCell>(tableView);
        // Taken or made in the screen's view, then moved into the row: a page moved to another
        // parent draws again once its size changes, which the row's configure does.
        chart_->takeOrMake(view(), QRectF(0, 0, AppStyle::Page::frame().width(), h));
        cell->configure(title, h, chart_->view());
        // Called each time the row is built; drawChart itself skips a script that is already drawn
        // or under way.
        drawChart();
        return cell;
    }
    auto* cell = dequeue<ContrastTextCell>(tableView);
    cell->configure(title, h, c,
                    {ContrastRows::factText(model_.contrastType(), row, model_.side(0)),
                     ContrastRows::factText(model_.contrastType(), row, model_.side(1))},
                    true);
    return cell;
}

// Gives a reused cell if the table has one of the right class, otherwise a new one. qobject_cast
// yields null both for no cell and for a cell of another class, so either case falls through to
// creation. The caller must configure the result, since a reused cell still holds its previous
// row.
template <class Cell>
Cell* HousingContrastViewController::dequeue(kit::TableView& table)
{
    if (auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
        return cell;
    auto* cell = new Cell();
    // The handler is attached once, at creation, and survives reuse. It stays right because the
    // cell passes its side and section with each tap rather than having them captured here. The
    // cell's sides 0 and 1 become the pager's 1 and 2 through the two tap methods.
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

// Keeps two scripts: the one the page has confirmed and the one still waiting for its answer.
// Comparing whole scripts means that a new pair, or any changed price or name, leads to a new
// drawing.
void HousingContrastViewController::drawChart()
{
    // The shared page is handed the pair's series once; a row shown again draws nothing new.
    const QString script = ContrastRows::chartScript(model_.side(0), model_.side(1));
    if (script == lastChartScript_ || script == pendingChartScript_)
        return;
    // Forgotten before the new drawing starts. Otherwise, going from pair A to B and back to A
    // before B has answered would match the old A and skip the drawing, leaving B on the page.
    lastChartScript_.clear();
    // Set before the call to draw, so an answer that comes during the call already finds its
    // script pending.
    pendingChartScript_ = script;
    // The page's `show` answers nothing: the last statement's 1 says that the script ran.
    chart_->draw(script + QStringLiteral("\n1;"), kit::guarded(this, [this, script](const Value&) {
                     // An answer to a script that has since been replaced is ignored. After A, B,
                     // A in quick succession, B's answer finds A pending and changes nothing, so
                     // lastChartScript_ does not name a chart that was overtaken.
                     if (pendingChartScript_ != script)
                         return;
                     pendingChartScript_.clear();
                     lastChartScript_ = script;
                 }));
}
