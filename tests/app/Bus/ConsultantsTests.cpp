// The online consultants of a unit type: the list as handed over, a call that asks first, a
// consultant without a phone, and the chat with one of them.
#include "BusTestSupport.h"

#include "IMChat/ChatScreen/ChatViewController.h"
#include "Tools/CallSaleViewController.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/StatusHUD.h"

using namespace bustest;

namespace {

// Drives the consultants' screen through taps on its rows, with records() as fixed input. open()
// hands the list over before it pushes the screen, and row() reaches the cells whose buttons are
// tapped. Results are read from the labels, the visible alerts, the addresses given to
// kit::UrlOpener and the controller on top of the navigation stack.
class Consultants : public BusScreenTest {
protected:
    static Value records()
    {
        // Row 0 has a name and a phone, row 1 a name but a null phone, row 2 an empty phone, no
        // name and no picture. The tests address the rows by index, so the order matters.
        return Value::array({
            Value::dictionary({{"username", "gw_zhang"}, {"headimg", "/upload/avatar/1.jpg"}, {"tel", "13800000001"}}),
            Value::dictionary({{"username", "gw_li"}, {"headimg", "upload/avatar/1.jpg"}, {"tel", Value::null()}}),
            Value::dictionary({{"username", Value::null()}, {"headimg", ""}, {"tel", ""}}),
        });
    }

    std::shared_ptr<CallSaleViewController> open(const Value& datas)
    {
        auto list = std::make_shared<CallSaleViewController>();
        list->setDatas(datas);
        push(list);
        // Lays the table out at once, so that row() can find its cells without waiting for a later
        // layout pass.
        list->mainTable->layoutIfNeeded();
        return list;
    }

    static CallSaleCell* row(CallSaleViewController* list, int index)
    {
        // The cast gives null for a missing cell or one of another class. Callers use the result
        // directly, so the index must name a row whose cell exists.
        return qobject_cast<CallSaleCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }
};

}  // namespace

TEST_F(Consultants, ListsTheRecordsInOrderAndCallsOnlyThoseWithAPhone)
{
    auto list = open(records());
    EXPECT_EQ(list->title(), CallSaleViewControllerModel::kTitle);
    EXPECT_EQ(list->model().headerText(), QStringLiteral("共3个职业顾问(当前在线)"));
    ASSERT_EQ(list->mainTable->numberOfRowsInSection(0), 3);
    EXPECT_EQ(row(list.get(), 0)->username->text(), "gw_zhang");
    EXPECT_EQ(row(list.get(), 1)->username->text(), "gw_li");
    EXPECT_EQ(row(list.get(), 2)->username->text(), "");
    // The same picture with or without its leading "/".
    EXPECT_EQ(kit::imageURL(row(list.get(), 0)->headimg), kit::imageURL(row(list.get(), 1)->headimg));
    EXPECT_TRUE(kit::imageURL(row(list.get(), 2)->headimg).isEmpty());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "consultants");
    EXPECT_TRUE(kt::blankBelow(list->mainTable, list->mainTable->contentSize().height()))
        << "nothing under the last consultant";

    // A tap on the row itself does nothing.
    ASSERT_TRUE(tapRow(list->mainTable, 0));
    kt::settle();
    EXPECT_TRUE(isTop(list.get()));
    EXPECT_TRUE(kit::UrlOpener::opened().empty());

    // No phone: said so, nothing dialled.
    for (int index : {1, 2}) {
        ASSERT_TRUE(kt::tap(row(list.get(), index)->callButton));
        const auto alerts = kit::Alert::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->message(), CallSaleViewControllerModel::kOfflineText);
        if (index == 1)
            kt::screenshot(window.get(), "consultants_no_phone");
        // Each pass expects exactly one visible alert, so this one has to be closed before the
        // next tap opens another.
        ASSERT_TRUE(kt::tap(alerts.front()->buttonAtIndex(0)));
    }
    EXPECT_TRUE(kit::UrlOpener::opened().empty());

    // A phone: the platform asks before it dials.
    ASSERT_TRUE(kt::tap(row(list.get(), 0)->callButton));
    kt::settle();
    ASSERT_FALSE(kit::UrlOpener::opened().empty());
    EXPECT_EQ(kit::UrlOpener::opened().back().toString(), "telprompt:13800000001");
}

TEST_F(Consultants, AChatOpensWithThatConsultantAndComesBackToTheSameList)
{
    auto list = open(records());
    // A consultant without a name has nobody to chat with.
    ASSERT_TRUE(kt::tap(row(list.get(), 2)->chatButton));
    // Gives a wrongly started push time to reach the top; without the wait the next check could
    // pass too early.
    kt::settle();
    EXPECT_TRUE(isTop(list.get()));
    ASSERT_TRUE(kt::tap(row(list.get(), 0)->chatButton));
    ChatViewController* chat = waitForTop<ChatViewController>();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->toUser(), "gw_zhang");
    kt::screenshot(window.get(), "consultants_chat");
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(isTop(list.get()));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 3);
}

TEST_F(Consultants, AListThatIsNoListShowsNobody)
{
    // The null goes in before the push, so the table is first laid out from a model without rows.
    auto list = open(Value::null());
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->model().headerText(), QStringLiteral("共0个职业顾问(当前在线)"));
}
