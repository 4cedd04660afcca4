/*
 * Fetches the list of applications once and shows each entry as a table section with a single
 * card. The reply fills datas_, and the table methods read their counts and contents from it, so a
 * section number is also an index into datas_. A tap on a card's button comes back through
 * selectRow, which turns the button's tag into that index and opens the entry's address.
 */
#include "User/MyPages/DownLoadViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientContentEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/UrlOpener.h"

#include <QUrl>

const QString DownLoadViewController::kLoadingText = QStringLiteral("加载中...");
const QString DownLoadViewController::kFailureText = QStringLiteral("请求数据失败！");

DownLoadViewController::DownLoadViewController() = default;

void DownLoadViewController::loadView()
{
    buildDownLoadViewController(this);
}

void DownLoadViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    requestList();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    // The title is read here, so setViewTitile has to be called before the view loads for the bar
    // to show it.
    AppStyle::dressPushedScreen(this, viewTitile_);
}

void DownLoadViewController::requestList()
{
    auto client = QVHttpClientWith<QVHttpClientContentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getAppListWithStatus, this,
                           [this](bool status, const kit::Value& result) { getAppListWithStatus(status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(kLoadingText);
    client->postAppListWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                    UserDefaults::readText(UserDefaultKey::password), QString(),
                                    UserDefaults::readText(UserDefaultKey::usercod));
}

void DownLoadViewController::getAppListWithStatus(bool status, const kit::Value& result)
{
    // The reply has to carry an array. If the check fails, the method returns early and the table
    // keeps the entries it had.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::array(), .failureText = kFailureText});
    if (!reply)
        return;
    // Only the list's entries are shown.
    datas_ = kit::Value::array();
    // Entries of another kind are dropped before the table counts them, so section numbers run
    // without gaps: of three entries with a bad second one, the third becomes section 1.
    for (const kit::Value& entry : reply.data().elements()) {
        if (entry.isDictionary())
            datas_.append(entry);
    }
    mainTable->reloadData();
}

void DownLoadViewController::selectRow(int tag)
{
    // Tags begin at kFirstTag, so a tag of kFirstTag + 2 stands for the third entry. Tags outside
    // the current list are ignored.
    const qsizetype index = tag - APPDownViewCell::kFirstTag;
    if (index < 0 || index >= datas_.count())
        return;
    // QUrl accepts a relative address such as "app/1" as valid, so the scheme is tested as well
    // before anything is handed to the opener.
    const QUrl url(datas_.at(index)["url"].toString(), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        kit::UrlOpener::open(url);
}

int DownLoadViewController::numberOfSections(kit::TableView&)
{
    return static_cast<int>(datas_.count());
}

int DownLoadViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* DownLoadViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    auto* cell =
        qobject_cast<APPDownViewCell*>(tableView.dequeueReusableCellWithIdentifier(APPDownViewCell::kReuseIdentifier));
    // qobject_cast gives null both for an empty reuse queue and for a cell of another class;
    // either way a new card is loaded.
    if (!cell)
        cell = APPDownViewCell::loadFromNib();
    // A reused card may still hold another entry, so contents, position and delegate are set on
    // each pass.
    cell->configure(datas_.at(indexPath.section), indexPath.section);
    cell->delegate = kit::sharedFrom(this);
    return cell;
}

double DownLoadViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return APPDownViewCell::kRowHeight;
}

double DownLoadViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // The first card stands 20 below the top and the others 10 apart; the footers add next to
    // nothing to that.
    return section == 0 ? 20 : 10;
}

double DownLoadViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void DownLoadViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
