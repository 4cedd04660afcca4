#include "HouseNewsViewController.h"

#include "AppShell/AppStyle.h"
#include "AppShell/CustomBarButtonItem.h"
#include "kit/ui/Button.h"
#include "AppShell/GlobalMethods.h"
#include "AppShell/UserDefaults.h"
#include "House/HouseNewsCell.h"
#include "Network/ApiConfig.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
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

QString textOf(const kit::Value& value)
{
    const kit::Value safe = GlobalMethods::changgeStr(value);
    return safe.isString() ? safe.toString() : safe.description();
}

}  // namespace

// Hands the replies of one load to the page, as long as no later load has started.
class HouseNewsViewController::Load : public QVHttpClientDlegateOf<HouseNewsViewController::Load> {
public:
    Load(std::weak_ptr<HouseNewsViewController> page, int generation) : page_(std::move(page)), generation_(generation)
    {
    }
    void getReadTheDaily(bool status, const kit::Value& result) override
    {
        forward(&HouseNewsViewController::getReadTheDaily, status, result);
    }
    void getEvaluation(bool status, const kit::Value& result) override
    {
        forward(&HouseNewsViewController::getEvaluation, status, result);
    }
    void getShoppers(bool status, const kit::Value& result) override
    {
        forward(&HouseNewsViewController::getShoppers, status, result);
    }
    void getInformation(bool status, const kit::Value& result) override
    {
        forward(&HouseNewsViewController::getInformation, status, result);
    }

private:
    void forward(void (HouseNewsViewController::*callback)(bool, const kit::Value&), bool status,
                 const kit::Value& result)
    {
        auto page = page_.lock();
        if (page && page->generation_ == generation_)
            ((*page).*callback)(status, result);
    }

    std::weak_ptr<HouseNewsViewController> page_;
    int generation_;
};

HouseNewsViewController::HouseNewsViewController() = default;

HouseNewsViewController::~HouseNewsViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (mainTable) {
        mainTable->setDataSource(nullptr);
        mainTable->setDelegate(nullptr);
    }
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
    rpageindex_ = spageindex_ = ipageinde_ = 0;

    QPointer<HouseNewsViewController> self(this);
    kit::RefreshHeader::attach(mainTable, [self] {
        if (self)
            self->headerRereshing();
    });
    kit::RefreshFooter::attach(mainTable, [self] {
        if (self)
            self->footerRereshing();
    });
    kit::RefreshHeader::of(mainTable)->beginRefreshing();

    auto* title = AppStyle::titleLabel(QStringLiteral("咨讯"));
    navigationItem().titleView = title;
    navigationItem().setLeftBarButtonItem(CustomBarButtonItem::backButton(
        this, [self](kit::Button&) {
            if (self && self->navigationController())
                self->navigationController()->popViewControllerAnimated(true);
        }));

    kit::NotificationCenter::defaultCenter().addObserver(
        this, HouseNewsNotification::forType(type_), [self](const kit::Notification& note) {
            if (self)
                self->loadTab(note.object);
        });
}

void HouseNewsViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this, HouseNewsNotification::forType(type_));
}

void HouseNewsViewController::loadTab(const kit::Value& object)
{
    type_ = object.intValue();
    counter(type_) = 0;
    headerRereshing();
}

int& HouseNewsViewController::counter(int forType)
{
    switch (forType) {
    case 1: return rpageindex_;
    case 2:
    case 3: return spageindex_;
    default: return ipageinde_;
    }
}

kit::Value& HouseNewsViewController::list(int forType)
{
    switch (forType) {
    case 1: return rdata_;
    case 2: return edata_;
    case 3: return sdata_;
    default: return idata_;
    }
}

const kit::Value& HouseNewsViewController::rows() const
{
    return const_cast<HouseNewsViewController*>(this)->list(type_);
}

int HouseNewsViewController::pageIndex() const
{
    return const_cast<HouseNewsViewController*>(this)->counter(type_);
}

void HouseNewsViewController::headerRereshing()
{
    counter(type_) = 0;
    loadHead_ = true;
    loadFoot_ = false;
    initData();
}

void HouseNewsViewController::footerRereshing()
{
    loadFoot_ = true;
    loadHead_ = false;
    initData();
}

void HouseNewsViewController::initData()
{
    // A client of its own for each load: a client reports to the delegate it has when the reply
    // comes, so a shared one would hand an old reply to the newest load.
    client_ = QVHttpClient::make();
    load_ = std::make_shared<Load>(std::static_pointer_cast<HouseNewsViewController>(shared_from_this()),
                                   ++generation_);
    client_->setDelegate(load_);
    requestedPage_ = counter(type_) + 1;
    switch (type_) {
    case 2: client_->postevaluation(kPageSize, requestedPage_); break;
    case 1: client_->postReadTheDaily(kPageSize, requestedPage_); break;
    case 3: client_->postShoppers(kPageSize, requestedPage_); break;
    default: client_->postInformation(kPageSize, requestedPage_); break;
    }
}

void HouseNewsViewController::getReadTheDaily(bool status, const kit::Value& result)
{
    reply(1, status, result);
}

void HouseNewsViewController::getEvaluation(bool status, const kit::Value& result)
{
    reply(2, status, result);
}

void HouseNewsViewController::getShoppers(bool status, const kit::Value& result)
{
    reply(3, status, result);
}

void HouseNewsViewController::getInformation(bool status, const kit::Value& result)
{
    reply(4, status, result);
}

void HouseNewsViewController::reply(int forType, bool status, const kit::Value& result)
{
    // Whichever load began, the one that answers ends both: a refresh overtaken by a load-more
    // would otherwise spin for good.
    if (kit::RefreshHeader* header = kit::RefreshHeader::of(mainTable))
        header->endRefreshing();
    if (kit::RefreshFooter* footer = kit::RefreshFooter::of(mainTable))
        footer->endRefreshing();
    if (status)
        UserDefaults::writeUserDefaultObjectValue(result[QStringLiteral("usercod")], UserDefaultKey::usercod);
    if (!result[QStringLiteral("result")].boolValue()) {
        // The rows shown stay, and so does the page counter: the next load-more asks again.
        if (!result.isAbsent())
            kit::StatusHUD::showErrorWithStatus(textOf(result[QStringLiteral("message")]));
        return;
    }

    kit::Value& rows = list(forType);
    // A first page replaces the rows only once it has arrived, so a failed refresh leaves the
    // table and its rows as they were.
    if (loadHead_)
        rows = kit::Value::array();
    if (forType == 1) {
        const kit::Value days = result[QStringLiteral("data")];
        for (const kit::Value& day : days.isArray() ? days.elements() : kit::ValueArray()) {
            const kit::Value items = day[QStringLiteral("list")];
            if (!items.isArray() || items.count() == 0)
                continue;
            // A day cut across two pages continues in the group it began in.
            const qsizetype last = rows.count() - 1;
            if (last >= 0 && rows.at(last)[QStringLiteral("timespan")] == day[QStringLiteral("timespan")]) {
                kit::Value group = rows.at(last)[QStringLiteral("list")];
                for (const kit::Value& item : items.elements())
                    group.append(item);
            } else {
                kit::Value group = day.mutableDeepCopy();
                rows.append(group);
            }
        }
    } else {
        const kit::Value items = result[QStringLiteral("data")][QStringLiteral("list")];
        for (const kit::Value& item : items.isArray() ? items.elements() : kit::ValueArray())
            rows.append(item);
    }
    counter(forType) = requestedPage_;
    if (mainTable)
        mainTable->reloadData();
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
    return type_ == 1 ? static_cast<int>(rdata_.count()) : 1;
}

int HouseNewsViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    if (type_ == 1)
        return static_cast<int>(rdata_.at(section)[QStringLiteral("list")].count());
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
    label->setText(textOf(rdata_.at(section)[QStringLiteral("timespan")]));
    label->setBackgroundColor(AppStyle::Colour::footer);
    label->setFont(kit::Font::system(14));
    label->setTextColor(AppStyle::Colour::faint);
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

kit::TableViewCell* HouseNewsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                   const kit::IndexPath& indexPath)
{
    auto* cell = static_cast<HouseNewsCell*>(tableView.dequeueReusableCellWithIdentifier(QStringLiteral("HouseNewsCell")));
    if (!cell)
        cell = new HouseNewsCell(QStringLiteral("HouseNewsCell"));
    const kit::Value row = rowAt(indexPath);
    QString root = ApiServerRoot();
    root.chop(1);
    const QString picture = textOf(row[QStringLiteral("imgurl")]);
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_220x180"));
    if (picture.isEmpty())
        cell->newsImage->setImage(placeholder);
    else
        kit::setImageWithURL(cell->newsImage, QUrl(root + picture), placeholder);
    cell->titleLab->setText(textOf(row[QStringLiteral("title")]));
    cell->contentLab->setText(textOf(row[QStringLiteral("summary")]));
    if (type_ == 1) {
        cell->typeLab->setHidden(false);
        cell->typeLab->setImage(badgeOf(row[QStringLiteral("type")]));
    } else {
        cell->typeLab->setHidden(true);
        const QRectF f = cell->titleLab->frame();
        cell->titleLab->setFrame(QRectF(HouseNewsCell::kTitleX, f.y(), f.width() + f.x() - HouseNewsCell::kTitleX,
                                        f.height()));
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
