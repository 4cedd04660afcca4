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
    switch (type) {
    case 1: return DAILY;
    case 2: return EVALUATION;
    case 3: return SHOP;
    default: return INFO;
    }
}

namespace {

kit::Image badgeOf(const kit::Value& kind)
{
    switch (kind.intValue()) {
    case 1: return kit::Image::named(QStringLiteral("news_daogou"));
    case 2: return kit::Image::named(QStringLiteral("news_zixun"));
    case 3: return kit::Image::named(QStringLiteral("news_dongtai"));
    case 4: return kit::Image::named(QStringLiteral("news_ceping"));
    default: return kit::Image();
    }
}

}  // namespace

HouseNewsViewController::HouseNewsViewController() = default;

HouseNewsViewController::~HouseNewsViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HouseNewsViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(0, 0, screen.width(), screen.height() - 108));
    root->setBackgroundColor(AppStyle::Colour::white);
    auto* table = new kit::TableView(root->bounds());
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setDataSource(this);
    table->setDelegate(this);
    root->addSubview(table);
    setView(root);
    mainTable = table;
}

void HouseNewsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    type_ = informationType_;

    // Day groups: a day cut across two pages continues in the group it began in. The list is the
    // screen's own, so the screen is there whenever it merges.
    pager_.list().setMerge([this](kit::Value& rows, const kit::Value& page) {
        if (type_ != 1) {
            for (const kit::Value& row : page.elements())
                rows.append(row);
            return;
        }
        for (const kit::Value& day : page.elements()) {
            const kit::Value items = day[QStringLiteral("list")];
            if (!items.isArray() || items.count() == 0)
                continue;
            const qsizetype last = rows.count() - 1;
            if (last >= 0 && rows.at(last)[QStringLiteral("timespan")] == day[QStringLiteral("timespan")]) {
                kit::Value group = rows.at(last)[QStringLiteral("list")];
                for (const kit::Value& item : items.elements())
                    group.append(item);
            } else {
                rows.append(day.mutableDeepCopy());
            }
        }
    });
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { initData(request); }));
    pager_.reload();

    AppStyle::dressPushedScreen(this, QStringLiteral("咨讯"));

    kit::NotificationCenter::defaultCenter().addObserver(
        this, HouseNewsNotification::forType(type_),
        kit::guarded(this, [this](const kit::Notification& note) { loadTab(note.object); }));
}

void HouseNewsViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this, HouseNewsNotification::forType(type_));
}

void HouseNewsViewController::loadTab(const kit::Value& object)
{
    type_ = object.intValue();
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
    const int forType = type_;
    const Callback callback = forType == 1 ? Callback::getReadTheDaily
        : forType == 2                     ? Callback::getEvaluation
        : forType == 3                     ? Callback::getShoppers
                                           : Callback::getInformation;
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
    if (type_ == 1)
        return rows().at(indexPath.section)[QStringLiteral("list")].at(indexPath.row);
    return rows().at(indexPath.row);
}

int HouseNewsViewController::numberOfSections(kit::TableView&)
{
    return type_ == 1 ? static_cast<int>(rows().count()) : 1;
}

int HouseNewsViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    if (type_ == 1)
        return static_cast<int>(rows().at(section)[QStringLiteral("list")].count());
    return static_cast<int>(rows().count());
}

double HouseNewsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 104;
}

double HouseNewsViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return type_ == 1 ? 44 : 0.001;
}

double HouseNewsViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.0001;
}

kit::View* HouseNewsViewController::viewForHeaderInSection(kit::TableView& tableView, int section)
{
    if (type_ != 1)
        return nullptr;
    auto* label = new kit::Label(QRectF(0, 0, tableView.frame().width(), 44));
    label->setText(CellText::changeString(rows().at(section)[QStringLiteral("timespan")]));
    label->setBackgroundColor(AppStyle::Colour::footer);
    label->setFont(AppStyle::Font::caption(14));
    label->setTextColor(AppStyle::Colour::faint);
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

kit::TableViewCell* HouseNewsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    auto* cell =
        static_cast<HouseNewsCell*>(tableView.dequeueReusableCellWithIdentifier(QStringLiteral("HouseNewsCell")));
    if (!cell)
        cell = new HouseNewsCell(QStringLiteral("HouseNewsCell"));
    const kit::Value row = rowAt(indexPath);
    QString root = ApiServerRoot();
    root.chop(1);
    const QString picture = CellText::changeString(row[QStringLiteral("imgurl")]);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180"));
    if (picture.isEmpty())
        cell->newsImage->setImage(placeholder);
    else
        kit::setImageWithURL(cell->newsImage, QUrl(root + picture), placeholder);
    cell->titleLab->setText(CellText::changeString(row[QStringLiteral("title")]));
    cell->contentLab->setText(CellText::changeString(row[QStringLiteral("summary")]));
    if (type_ == 1) {
        cell->typeLab->setHidden(false);
        cell->typeLab->setImage(badgeOf(row[QStringLiteral("type")]));
    } else {
        cell->typeLab->setHidden(true);
        const QRectF f = cell->titleLab->frame();
        cell->titleLab->setFrame(
            QRectF(HouseNewsCell::kTitleX, f.y(), f.width() + f.x() - HouseNewsCell::kTitleX, f.height()));
    }
    return cell;
}

void HouseNewsViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    kit::Value info = kit::Value::dictionary({{QStringLiteral("type"), QString::number(type_)}});
    const kit::Value row = rowAt(indexPath);
    for (const QString& key : row.keys())
        info.set(key, row[key]);
    kit::NotificationCenter::defaultCenter().post(HouseNewsNotification::todetails, kit::Value(), info);
}
