#include "House/ProjectComments/MyCommentaryController.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectComments/CommentaryCell.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Dispatch.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"

const QString MyCommentaryController::kNavigationTitle = QStringLiteral("评论");
const QString MyCommentaryController::kLoadingText = QStringLiteral("加载中...");
const QString MyCommentaryController::kLoadFailedText = QStringLiteral("加载失败");
const QString MyCommentaryController::kSendingText = QStringLiteral("提交中...");
const QString MyCommentaryController::kSendFailedText = QStringLiteral("提交失败");
const QString MyCommentaryController::kSentText = QStringLiteral("评论发表成功！");

namespace {
using CommentClient = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>;
using Callback = QVHttpClientDlegate::Callback;
}  // namespace

MyCommentaryController::MyCommentaryController() = default;

void MyCommentaryController::loadView()
{
    buildMyCommentaryController(this);
}

void MyCommentaryController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (mianTable) {
        mianTable->setDataSource(this);
        mianTable->setDelegate(this);
        // No separators under the last row.
        auto* footer = new kit::View(QRectF());
        footer->setBackgroundColor(AppStyle::Colour::clear);
        mianTable->setTableFooterView(footer);
    }
    initCustomNavgationBar();
    pager_.attach(mianTable, kit::guarded(this, [this](const PagedList::Request& request) { initListData(request); }));
    pager_.loadFirstPage();
    if (mianTable)
        mianTable->setTableHeaderView(getTableViewHeaderView());
}

void MyCommentaryController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    initUser();
}

void MyCommentaryController::initCustomNavgationBar()
{
    AppStyle::dressPushedScreen(this, kNavigationTitle, 120);
}

void MyCommentaryController::initUser()
{
    // The screen opens nothing over itself, so the bar is made once.
    if (replayView)
        return;
    view()->setBackgroundColor(AppStyle::Colour::muted);
    const double height = view()->frame().height();
    auto* bar = new FFReplayTextView(QRectF(0, height - kBarHeight, view()->frame().width(), kBarHeight));
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    view()->addSubview(bar);
    replayView = bar;

    kit::Keyboard::endEditingOnTap(view());
    bar->setSendBlock(kit::guarded(this, [this](kit::Button*, const QString& text) { sendComment(text); }));
}

void MyCommentaryController::closeKeyBoad()
{
    kit::Keyboard::endEditing(view(), true);
}

void MyCommentaryController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The list.

void MyCommentaryController::initListData(const PagedList::Request& request)
{
    // A pull waits a moment before it asks; by then a newer load may have replaced it.
    if (request.load != PagedList::Load::First) {
        kit::dispatch::after(kRefreshDelay, kit::guarded(this, [this, request]() {
                                 const auto& pending = pager_.list().pending();
                                 if (pending && pending->ticket == request.ticket)
                                     sendListRequest(request);
                             }));
        return;
    }
    sendListRequest(request);
}

void MyCommentaryController::sendListRequest(const PagedList::Request& request)
{
    // Every request has its own client and carries its ticket: only the pager's newest load
    // counts, so a slow answer to an older size cannot take the place of a newer one.
    // The screen hears its answer even when it was left meanwhile, so its overlay goes.
    const quint64 ticket = request.ticket;
    auto screen = kit::sharedFrom(this);
    auto client = CommentClient::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getHouseCommentListWithStatus, [screen, ticket](bool status, const kit::Value& r) {
            screen->getHouseCommentListWithStatus(ticket, status, r);
        });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    AppStyle::Hud::progress(kLoadingText);
    client->postHouseCommentListWithHid(hid_, htype_, request.page, request.pageSize, urlstring_);
}

void MyCommentaryController::getHouseCommentListWithStatus(quint64 ticket, bool status, const kit::Value& result)
{
    // A failure keeps the list and the size reached, so the next pull-up asks for the same size.
    const QVReplyCheck reply = QVReplyCheck::takePage(pager_, ticket, status, result, {.failureText = kLoadFailedText});
    if (!reply)
        return;
    model_.setCount(reply.data());
    if (mianTable)
        mianTable->setTableHeaderView(getTableViewHeaderView());
}

void MyCommentaryController::headerRereshing()
{
    pager_.reload();
}

void MyCommentaryController::footerRereshing()
{
    pager_.loadMore();
}

kit::View* MyCommentaryController::getTableViewHeaderView()
{
    return buildMyCommentaryControllerHeader(this);
}

int MyCommentaryController::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* MyCommentaryController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    auto* cell =
        qobject_cast<CommentaryCell*>(tableView.dequeueReusableCellWithIdentifier(CommentaryCell::kReuseIdentifier));
    if (!cell)
        cell = CommentaryCell::loadFromNib();
    cell->setFatherVCType(1);
    cell->loadDatas(MyCommentaryControllerModel::rowOf(pager_.rows().at(indexPath.row)));
    return cell;
}

double MyCommentaryController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return CommentaryCell::kRowHeight;
}

void MyCommentaryController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The table takes its own taps, so the view's recognizer does not see them.
    closeKeyBoad();
}

// A new comment.

void MyCommentaryController::sendComment(const QString& text)
{
    // One comment at a time: a second tap while the first is on its way would post it twice.
    if (sending_)
        return;
    if (const std::optional<QString> refusal = MyCommentaryControllerModel::refusal(text)) {
        AppStyle::Hud::failure(*refusal);
        return;
    }
    countText_ = text;
    sendCommit();
}

void MyCommentaryController::sendCommit()
{
    sending_ = true;
    // The screen waits for its answer even when it is left meanwhile, so that an accepted
    // comment still reaches the opener.
    auto screen = kit::sharedFrom(this);
    auto client = CommentClient::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getHouseCommentAddWithStatus, [screen](bool status, const kit::Value& result) {
            screen->getHouseCommentAddWithStatus(status, result);
        });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    AppStyle::Hud::progress(kSendingText);
    client->postHouseCommentAddWithHid(hid_, countText_, htype_, urlCommit_);
}

void MyCommentaryController::getHouseCommentAddWithStatus(bool status, const kit::Value& result)
{
    sending_ = false;
    // A failed or refused comment stays in the bar for another try.
    if (!QVReplyCheck::take(status, result, {.failureText = kSendFailedText}))
        return;
    AppStyle::Hud::success(kSentText);
    if (replayView)
        replayView->clearText();
    if (commitNewCommentSuccess_) {
        const auto block = std::move(commitNewCommentSuccess_);
        commitNewCommentSuccess_ = nullptr;
        block();
    }
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
