/*
 * Shows one tab of the market news as a paged table. The pager decides when a page is needed and
 * calls initData, which sends the request for the current tab; the reply goes back to the pager,
 * which adds the rows through the model's merge. The table methods then read the pager's rows
 * through the model, which knows whether they are day groups or plain articles. Choosing the tab
 * again arrives as a notification and reloads from the first page.
 */
#include "House/HouseNewsViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/HouseNewsCell.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

QString HouseNewsNotification::forType(int type)
{
    // Tab 4 has no case of its own: it shares the default with unknown numbers, just as the
    // request in initData does.
    switch (type) {
    case 1: return DAILY;
    case 2: return EVALUATION;
    case 3: return SHOP;
    default: return INFO;
    }
}

HouseNewsViewController::HouseNewsViewController() = default;

HouseNewsViewController::~HouseNewsViewController()
{
    // Removes this page under whatever names it is still registered, so that the centre keeps no
    // observer that has been destroyed.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HouseNewsViewController::loadView()
{
    buildHouseNewsViewController(this);
}

void HouseNewsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The type comes first: the reload below picks its request by it, and the observer takes its
    // notification name from it.
    model_.setType(informationType_);
    // The merge has to be in place before the first reload, because day groups cannot simply be
    // appended. It reads model_ at the time of the call, so it follows the current type.
    pager_.list().setMerge([this](kit::Value& rows, const kit::Value& page) { model_.merge(rows, page); });
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { initData(request); }));
    pager_.reload();

    AppStyle::dressPushedScreen(this, QStringLiteral("咨讯"));

    // The page listens only for its own tab's name, so choosing another tab does not reload this
    // one.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, HouseNewsNotification::forType(model_.type()),
        kit::guarded(this, [this](const kit::Notification& note) { loadTab(note.object); }));
}

void HouseNewsViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this, HouseNewsNotification::forType(model_.type()));
}

void HouseNewsViewController::loadTab(const kit::Value& object)
{
    // The tab number comes as text, so "2" becomes 2. It must be set before the reload, which
    // reads it in initData.
    model_.setType(object.intValue());
    pager_.reload();
}

const kit::Value& HouseNewsViewController::rows() const
{
    return pager_.rows();
}

int HouseNewsViewController::pageIndex() const
{
    return pager_.page();
}

void HouseNewsViewController::headerRereshing()
{
    pager_.reload();
}

void HouseNewsViewController::footerRereshing()
{
    pager_.loadMore();
}

void HouseNewsViewController::initData(const PagedList::Request& request)
{
    // A client and a delegate of their own for each load, so that each reply is known by the
    // load it answers.
    using Callback = QVHttpClientDlegate::Callback;
    // The type is fixed for this load. The reply is then read in the form this request asked for,
    // even if the tab's type has changed meanwhile.
    const int forType = model_.type();
    // This choice and the switch below must stay in step: the callback named here has to be the
    // one that the chosen request answers.
    const Callback callback = forType == 1 ? Callback::getReadTheDaily
        : forType == 2                     ? Callback::getEvaluation
        : forType == 3                     ? Callback::getShoppers
                                           : Callback::getInformation;
    // The ticket travels with the reply, so that the pager can match it to the load that asked.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(callback, this, [this, ticket, forType](bool status, const kit::Value& result) {
            reply(ticket, forType, status, result);
        });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    switch (forType) {
    case 2: client->postevaluation(request.pageSize, request.page); break;
    case 1: client->postReadTheDaily(request.pageSize, request.page); break;
    case 3: client->postShoppers(request.pageSize, request.page); break;
    default: client->postInformation(request.pageSize, request.page); break;
    }
}

// Takes the tab from the request and not from model_, since the daily reply has a different shape
// from the others.
void HouseNewsViewController::reply(quint64 ticket, int forType, bool status, const kit::Value& result)
{
    // On a failure the rows shown stay, and so does the page counter: the next load-more asks again.
    // The daily news sends its days as the data itself.
    QVReplyCheck::takePage(pager_, ticket, status, result, {.overlay = QVReplyOverlay::None},
                           forType == 1 ? QVReplyCheck::PageRows::Data : QVReplyCheck::PageRows::DataList);
}

// --- The table ------------------------------------------------------------------------------

kit::Value HouseNewsViewController::rowAt(const kit::IndexPath& indexPath) const
{
    // Cells and taps both find their article here, so they agree on what a position means.
    return model_.articleAt(rows(), indexPath.section, indexPath.row);
}

int HouseNewsViewController::numberOfSections(kit::TableView&)
{
    return model_.sections(rows());
}

int HouseNewsViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return model_.rowsIn(rows(), section);
}

double HouseNewsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 104;
}

double HouseNewsViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return model_.headerHeight();
}

double HouseNewsViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.0001;
}

kit::View* HouseNewsViewController::viewForHeaderInSection(kit::TableView& tableView, int section)
{
    // The other tabs have a single section without a heading; headerHeight() leaves it next to no
    // room.
    if (!model_.groupsByDay())
        return nullptr;
    return makeNewsDayHeading(tableView.frame().width(), model_.dayHeading(rows(), section));
}

kit::TableViewCell* HouseNewsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    // The cast is unchecked, so this identifier must be used for HouseNewsCell alone in this
    // table.
    auto* cell =
        static_cast<HouseNewsCell*>(tableView.dequeueReusableCellWithIdentifier(QStringLiteral("HouseNewsCell")));
    if (!cell)
        cell = new HouseNewsCell(QStringLiteral("HouseNewsCell"));
    const kit::Value row = rowAt(indexPath);
    QString root = ApiServerRoot();
    // Drops the last character whatever it is, so this relies on ApiServerRoot() ending in "/".
    root.chop(1);
    const QString picture = HouseNewsViewControllerModel::pictureAddress(root, row);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180"));
    // The placeholder is set even without a picture, because a reused cell may still show that of
    // its previous row.
    if (picture.isEmpty())
        cell->newsImage->setImage(placeholder);
    else
        kit::setImageWithURL(cell->newsImage, QUrl(picture), placeholder);
    cell->titleLab->setText(CellText::changeString(row[QStringLiteral("title")]));
    cell->contentLab->setText(CellText::changeString(row[QStringLiteral("summary")]));
    if (model_.groupsByDay()) {
        cell->typeLab->setHidden(false);
        const QString badge = HouseNewsViewControllerModel::badgeName(row[QStringLiteral("type")]);
        // An unknown kind sets an empty image, which clears the badge a reused cell had before.
        cell->typeLab->setImage(badge.isEmpty() ? kit::Image() : kit::Image::named(badge));
    } else {
        cell->typeLab->setHidden(true);
        const QRectF f = cell->titleLab->frame();
        // The title moves left over the hidden badge's place and keeps its right edge. At x = 58
        // and width 200 it becomes x = 18 and width 240, still ending at 258. Doing this again on
        // a reused cell changes nothing, as x is then already 18.
        cell->titleLab->setFrame(
            QRectF(HouseNewsCell::kTitleX, f.y(), f.width() + f.x() - HouseNewsCell::kTitleX, f.height()));
    }
    return cell;
}

void HouseNewsViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The page does not open the article itself: it posts the row as user info and leaves the rest
    // to the observer.
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::todetails, kit::Value(),
                                                  model_.detailsInfo(rowAt(indexPath)));
}
