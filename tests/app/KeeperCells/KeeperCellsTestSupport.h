#pragma once

// What the housekeeper message cells' tests share: a page that lists messages through
// MessageCells as the feed, the threads and the delegation list do and keeps the router events its
// cells send; a user signed in on the sample server; the server's messages as the app receives
// them.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/MessageCells.h"
#include "User/MyLists/RecomHouseCell.h"
#include "kit/testing/Interact.h"
#include "kit/ui/TableView.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace keepercellstest {

using kit::Value;
namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

// The width of the window the tests show.
inline constexpr double kScreenWidth = 320;

inline QString textOf(const Value& value)
{
    return value.isString() ? value.toString() : value.description();
}

// A page of message rows as the screens list them, each row shown the way its kind says.
enum class RowKind { HuntInFeed, HuntInList, Thread, Feed, FeedRecommended };

class MessageHost : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    MessageHost(Value rows, std::vector<RowKind> kinds) : rows_(std::move(rows)), kinds_(std::move(kinds)) {}

    void loadView() override
    {
        auto* root = new kit::View(QRectF(0, 0, 320, 568));
        root->setBackgroundColor(AppStyle::Colour::page);
        table = new kit::TableView(QRectF(0, 64, 320, 504));
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
        table->setBackgroundColor(AppStyle::Colour::page);
        table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
        root->addSubview(table);
        setView(root);
    }
    void viewDidLoad() override
    {
        kit::ViewController::viewDidLoad();
        AppStyle::dressPushedScreen(this, QStringLiteral("消息"));
        table->setDataSource(this);
        table->setDelegate(this);
    }

    RowKind kindOf(int row) const { return kinds_.size() == 1 ? kinds_.front() : kinds_.at(static_cast<size_t>(row)); }
    static MessageCells::Place placeOf(RowKind kind)
    {
        switch (kind) {
        case RowKind::Feed: return MessageCells::Place::Feed;
        case RowKind::FeedRecommended: return MessageCells::Place::FeedRecommended;
        default: return MessageCells::Place::Thread;
        }
    }
    static bool isHunt(RowKind kind) { return kind == RowKind::HuntInFeed || kind == RowKind::HuntInList; }

    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(rows_.count()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& t, const kit::IndexPath& path) override
    {
        const RowKind kind = kindOf(path.row);
        if (isHunt(kind))
            return MessageCells::huntCell(t, rows_.at(path.row),
                                          kind == RowKind::HuntInList ? MessageCells::TopButton::Hidden
                                                                      : MessageCells::TopButton::Shown);
        return MessageCells::assistantCell(t, rows_.at(path.row), placeOf(kind));
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override
    {
        const RowKind kind = kindOf(path.row);
        return isHunt(kind) ? MessageCells::huntHeight(rows_.at(path.row))
                            : MessageCells::assistantHeight(rows_.at(path.row), placeOf(kind));
    }

    void routerEventWithName(const QString& name, const Value& userInfo) override
    {
        events.emplace_back(name, userInfo);
    }

    const Value& rows() const { return rows_; }
    kit::TableView* table = nullptr;
    std::vector<std::pair<QString, Value>> events;

private:
    Value rows_;
    std::vector<RowKind> kinds_;
};

class KeeperCellsTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        showStack(std::make_shared<BlankPage>());
    }
    void TearDown() override
    {
        kit::StatusHUD::dismiss();
        closeStack();
    }

    std::shared_ptr<MessageHost> showRows(const Value& rows, std::vector<RowKind> kinds = {RowKind::HuntInFeed})
    {
        auto host = push(std::make_shared<MessageHost>(rows, std::move(kinds)));
        host->table->layoutIfNeeded();
        return host;
    }

    template <class Cell>
    static Cell* cellAt(MessageHost& host, int row)
    {
        const auto path = kit::IndexPath::forRow(row, 0);
        host.table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Top, false);
        host.table->layoutIfNeeded();
        return qobject_cast<Cell*>(host.table->cellForRowAtIndexPath(path));
    }

    // Scrolls the page so that `view` (inside one of its rows) stands in the middle of it.
    static void reveal(MessageHost& host, kit::View* view) { ScreenStackTest::reveal(host.table, view); }

    // A form POST to the sample server as the app makes it.
    static Value call(const QString& path, Value params) { return apptest::callAsApp(path, std::move(params)); }
    static Value credentials(const QString& name)
    {
        return Value::dictionary({{"username", name}, {"password", apptest::seededPasswordHash()}});
    }
    // The user's delegation messages, newest first, as the delegation list receives them.
    static Value huntMessages(const QString& name)
    {
        Value params = credentials(name);
        params.set("currentPage", 1);
        params.set("pageSize", 20);
        return call("housekeeper/findhouse_details", params)["data"]["list"];
    }
    static QStringList followedOnServer(const QString& name)
    {
        QStringList hids;
        for (const Value& item : call("attenion/myassistanthouselist", credentials(name))["data"]["list"].elements())
            hids << textOf(item["hid"]);
        return hids;
    }
};

}  // namespace keepercellstest
