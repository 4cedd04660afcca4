/*
 * Runs the screen where the user ticks two stored projects and hands the pair to a delegate. Rows
 * and ticks live in `model_`, and the table shows them by asking the model again for each cell.
 * The rows come from an asynchronous store read, started shortly after `viewDidLoad` and repeated
 * whenever a notification announces an added project. Ticks are matched to rows by project id, so
 * they survive such a reread. Both ways off the screen, back and start, unregister the observer
 * before they pop.
 */
#include "House/ProjectCompare/BuildingListViewController.h"

#include "House/ProjectCompare/ContrastRows.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectPage/ProjectPageText.h"
#include "House/SearchVC.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Shell/QVNotifications.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Animation.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

using kit::Value;

const QString ChooseListTableViewCell::kReuseIdentifier = QStringLiteral("cell");

// ---- ChooseListTableViewCell

ChooseListTableViewCell* ChooseListTableViewCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new ChooseListTableViewCell(reuseIdentifier);
    // The constructor leaves the outlets null and this call creates and assigns them.
    // `initViewWithDataDic` skips null outlets, so a cell built without this step would stay blank
    // without any error.
    buildChooseListTableViewCell(cell);
    return cell;
}

ChooseListTableViewCell::ChooseListTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

// Cells are reused, so each outlet is written on every call, including for missing data; otherwise
// a row could show what the cell held for another project.
void ChooseListTableViewCell::initViewWithDataDic(const Value& dataDic, bool ticked)
{
    ticked_ = ticked;
    if (img_select)
        img_select->setImage(kit::Image::named(ticked_ ? QStringLiteral("choosed") : QStringLiteral("choose")));
    if (label_title)
        label_title->setText(ContrastRows::text(dataDic["name"]));
    if (label_price) {
        const Value price = dataDic["averageprice"];
        // A row without a usable price shows "待定" (to be decided) and no unit.
        label_price->setText(projectpage::hasPrice(price) ? projectpage::price(price) + QStringLiteral("元/㎡")
                                                          : QStringLiteral("待定"));
    }
    if (label_address) {
        // The district can sit under either of two keys. The presence of `area` decides, not its
        // content: an `area` that is there but empty still wins over `areaname`.
        const Value area = dataDic.contains(QStringLiteral("area")) ? dataDic["area"] : dataDic["areaname"];
        const QString business =
            dataDic.contains(QStringLiteral("business")) ? ContrastRows::text(dataDic["business"]) : QString();
        // Both texts go into one `arg` call, so a "%2" inside a district name is not taken for the
        // second place marker.
        label_address->setText(QStringLiteral("%1  %2").arg(ContrastRows::text(area), business));
    }
    if (label_type)
        label_type->setText(ContrastRows::text(dataDic["features"]));
    if (imgView_head) {
        // With no picture path the URL stays empty instead of being built from an empty path; the
        // default picture is passed in both cases.
        const QString path = HouseCell::picturePath(dataDic);
        kit::setImageWithURL(imgView_head, path.isEmpty() ? QUrl() : QUrl(HouseCell::pictureAddress(path)),
                             kit::Image::named(QStringLiteral("default_img_166x136")));
    }
}

// ---- BuildingListViewController

BuildingListViewController::BuildingListViewController() = default;

void BuildingListViewController::loadView()
{
    buildBuildingListViewController(this);
}

void BuildingListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { leftBarBtnAction(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("选择楼盘"), bar);
    auto add = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("add"), QString(), QRectF(10, 0, 21, 21),
        kit::guarded(this, [this](kit::Button&) { addbtnAction(); }), AppStyle::Colour::red,
        AppStyle::Font::barButton());
    addButton = add->buttonView();
    navigationItem().rightBarButtonItems = {kit::BarButtonItem::fixedSpace(-5), add};

    if (_mainTab) {
        // This screen is both data source and delegate, so a reload reads the rows from `model_`
        // and a tap comes back to `didSelectRowAtIndexPath`.
        _mainTab->setDataSource(this);
        _mainTab->setDelegate(this);
    }
    if (btn_begin_contrast) {
        kit::onTap(btn_begin_contrast, this, &BuildingListViewController::beginContrast);
    }
    // Only schedules the read. The ticks are set on the next line, so they are in the model before
    // the first rows are drawn.
    kit::dispatch::after(kLoadDelay, kit::guarded(this, [this]() { initDataSource(); }));
    // The model takes its own deep copy, so ticking here leaves `hadContrastArr_` as the opener
    // set it.
    model_.setTicked(hadContrastArr_);
    // Stays registered while the search page covers this screen, which is how a project added
    // there gets back here. `stopObserving` is the counterpart.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_DATASOURCE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification& n) { updateDataSource(n.userInfo); }));
}

void BuildingListViewController::initDataSource()
{
    // Read on the store's queue, after the changes asked for before (an addition from the search
    // page announces itself once it is asked for); the list shows when the rows arrive.
    HouseListSQ().readHouseContrastList(kit::guarded(this, [this](const Value& rows) { showDataSource(rows); }));
}

void BuildingListViewController::showDataSource(const Value& rows)
{
    // Anything but an array becomes an empty list here, so a read that yields no rows ends in the
    // empty-list text below.
    model_.setRows(rows);
    // This one flag switches the whole screen: list and start button show when it is true, the
    // empty-list text when it is false.
    const bool any = !model_.rows().isEmpty();
    if (_mainTab) {
        _mainTab->setHidden(!any);
        _mainTab->reloadData();
    }
    if (btn_begin_contrast)
        btn_begin_contrast->setHidden(!any);
    if (!label_nodata)
        return;
    label_nodata->setHidden(any);
    if (!any) {
        kit::Label* label = label_nodata;
        // Set outside the animation, so that the fade starts from fully transparent.
        label->setAlpha(0);
        kit::animate(kEmptyFadeDuration, [label] {
            label->setFrame(label->frame().translated(0, -10));
            label->setAlpha(1);
        });
    }
}

// Reloads the whole table because one tap can change two rows: with A and B ticked, a tap on C
// leaves B and C, and A's row has to lose its mark as well.
void BuildingListViewController::toggleTick(const Value& row)
{
    model_.toggle(row);
    if (_mainTab)
        _mainTab->reloadData();
}

void BuildingListViewController::updateDataSource(const Value& row)
{
    if (!row.isDictionary())
        return;
    // The tick goes in before the reread. The new project may not be among the rows yet; when they
    // arrive, its id matches the tick and the cell is drawn ticked.
    model_.addTicked(row);
    initDataSource();
}

// Both ways of leaving call this first, so an addition announced afterwards no longer changes the
// ticks or starts a read.
void BuildingListViewController::stopObserving()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this, QVNotification::UPDATE_DATASOURCE_NOTIFICATION);
}

void BuildingListViewController::leftBarBtnAction()
{
    stopObserving();
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    // With flag 1 and a stack of [first, comparison, this list], the size is 3 and index 0 is the
    // target, so the list and the page below it go together. With fewer than three pages there is
    // nothing to skip to, and a single page is popped.
    if (flag_ == 1 && stack.size() >= 3)
        navigation->popToViewController(stack.at(stack.size() - 3).get(), true);
    else
        navigation->popViewControllerAnimated(true);
}

// Nothing is returned from the search page directly; a project added there arrives through the
// notification that `updateDataSource` handles.
void BuildingListViewController::addbtnAction()
{
    auto search = std::make_shared<SearchVC>();
    search->setSourceFlag(1);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
}

void BuildingListViewController::alert(const QString& message)
{
    auto* box = new kit::Alert(QString(), message, nullptr, QStringLiteral("确定"));
    box->show();
}

void BuildingListViewController::beginContrast()
{
    // The model decides whether the pair is complete and supplies the message. On a refusal the
    // screen stays open and keeps observing.
    if (const std::optional<QString> refusal = model_.refusal()) {
        alert(*refusal);
        return;
    }
    // The receiver gets a copy instead of the model's own array, in tick order, the project ticked
    // first at index 0.
    const Value chosen = model_.ticked().copy();
    stopObserving();
    // The receiver is told before the pop, so it has the pair by the time its screen comes back.
    // If it no longer exists, the call is skipped and this screen still closes.
    if (const auto receiver = delegate_.lock())
        receiver->contrastHouseWithContrastArr(chosen);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int BuildingListViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(model_.rows().count());
}

kit::TableViewCell* BuildingListViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    // The cast relies on this identifier being used in the table for this cell class alone.
    // `loadFromNib` gives new cells the same identifier by default, which lets them be found here
    // again.
    auto* cell = static_cast<ChooseListTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(ChooseListTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = ChooseListTableViewCell::loadFromNib();
    // The same project may come as its stored row or as the search's row: the project id decides.
    const Value row = model_.rows().at(indexPath.row);
    cell->initViewWithDataDic(row, model_.isTicked(row));
    return cell;
}

double BuildingListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return ChooseListTableViewCell::kRowHeight;
}

void BuildingListViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The tick picture shows the choice, so the table's own highlight is removed at once, without
    // animation.
    tableView.deselectRowAtIndexPath(indexPath, false);
    // The index is checked against the rows held now, as a reread can have replaced them since the
    // table was drawn.
    if (indexPath.row < 0 || indexPath.row >= model_.rows().count())
        return;
    toggleTick(model_.rows().at(indexPath.row));
}
