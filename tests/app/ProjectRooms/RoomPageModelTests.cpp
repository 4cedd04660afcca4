// The room page's rules without its widgets: which room it is and whether it is sold, the subscribe
// button through a load, a failure and a reload, the favourite carried over a sign-in, the exact
// money texts and what the taps hand on.
#include "House/ProjectRooms/HousingDetailsVCModel.h"

#include <gtest/gtest.h>

using kit::Value;
using Look = HousingDetailsVCModel::SubscribeLook;

namespace {

Value floorOf(bool firstSold)
{
    return Value::dictionary({{"RoomsList",
                               Value::array({Value::dictionary({{"HouseSourceId", 7}, {"RentalStatus", firstSold}}),
                                             Value::dictionary({{"HouseSourceId", 8}, {"RentalStatus", false}})})}});
}

Value room(bool sold, bool kept = false)
{
    return Value::dictionary({{"rid", "7"},
                              {"hid", "12"},
                              {"buildingid", "3"},
                              {"building", "3"},
                              {"unit", "1"},
                              {"floor", 12},
                              {"roomnumber", "1203"},
                              {"hname", "锦城湖岸"},
                              {"totalprice", 1234500},
                              {"phone", "028 8666 8888"},
                              {"sold", sold},
                              {"iscollect", kept}});
}

}  // namespace

TEST(RoomPageModel, TheRoomAndItsStateComeFromTheGridTheFavouriteOrTheLoadedRoom)
{
    const struct {
        const char* name;
        int flag;
        Value dic;
        int index;
        Value loaded;
        QString id;
        bool sold;
    } cases[] = {
        {"a grid room for sale", 0, floorOf(false), 0, Value(), "7", false},
        {"a sold grid room", 0, floorOf(true), 0, Value(), "7", true},
        {"a room past the floor's end", 0, floorOf(true), 2, Value(), "", false},
        {"a favourite", 1, Value::dictionary({{"rid", "9"}}), -1, Value(), "9", false},
        {"a room sold since the grid was drawn", 0, floorOf(false), 0, room(true), "7", true},
        {"a favourite sold since", 1, Value::dictionary({{"rid", "9"}}), -1, room(true), "9", true},
    };
    for (const auto& c : cases) {
        HousingDetailsVCModel model;
        model.setFlag(c.flag);
        model.setRoomDic(c.dic);
        model.setRoomIndex(c.index);
        if (c.loaded.isDictionary())
            model.roomArrived(c.loaded);
        EXPECT_EQ(model.roomId().description(), c.id.isEmpty() ? "(null)" : c.id) << c.name;
        EXPECT_EQ(model.roomSold(), c.sold) << c.name;
    }
}

TEST(RoomPageModel, TheSubscribeButtonWaitsForTheRoomAndAFailedFirstLoadOffersAnother)
{
    HousingDetailsVCModel model;
    model.setRoomDic(floorOf(false));
    model.roomAsked();
    EXPECT_EQ(model.subscribeLook(), Look::Waiting);
    EXPECT_FALSE(model.offersReload());
    model.roomFailed();
    EXPECT_EQ(model.subscribeLook(), Look::Waiting);
    EXPECT_TRUE(model.offersReload());

    model.roomAsked();
    EXPECT_FALSE(model.offersReload());
    model.roomArrived(room(false));
    EXPECT_EQ(model.subscribeLook(), Look::Open);

    // A reload closes the button while it runs; a failed one leaves the page as it was.
    model.roomAsked();
    EXPECT_EQ(model.subscribeLook(), Look::Waiting);
    model.roomFailed();
    EXPECT_EQ(model.subscribeLook(), Look::Open);
    EXPECT_FALSE(model.offersReload());

    model.roomAsked();
    model.roomArrived(room(true));
    EXPECT_EQ(model.subscribeLook(), Look::Sold);

    // A room sold on the grid looks sold before anything has arrived.
    HousingDetailsVCModel sold;
    sold.setRoomDic(floorOf(true));
    sold.roomAsked();
    EXPECT_EQ(sold.subscribeLook(), Look::Sold);
}

TEST(RoomPageModel, AFavouriteTappedBeforeTheSignInIsKeptOnceTheRoomArrivesAgain)
{
    const struct {
        const char* name;
        bool forFavourite;
        bool keptByTheAccount;
        bool keep;
    } cases[] = {
        {"the favourite asked", true, false, true},
        {"the account keeps it already", true, true, false},
        {"the subscription asked", false, false, false},
    };
    for (const auto& c : cases) {
        HousingDetailsVCModel model;
        model.roomArrived(room(false));
        model.signInOpened(c.forFavourite);
        model.signedIn();
        model.roomAsked();
        model.roomArrived(room(false, c.keptByTheAccount));
        EXPECT_EQ(model.iscollect(), c.keptByTheAccount) << c.name;
        EXPECT_EQ(model.takeFavouriteOnLoad(), c.keep) << c.name;
        EXPECT_FALSE(model.takeFavouriteOnLoad()) << c.name;  // once only
    }
    // An accepted change moves the mark; the next arrived room says again what the account keeps.
    HousingDetailsVCModel model;
    model.roomArrived(room(false));
    model.favouriteChanged(true);
    EXPECT_TRUE(model.iscollect());
    model.roomArrived(room(false, false));
    EXPECT_FALSE(model.iscollect());
}

TEST(RoomPageModel, MoneyTextsAreExactToTheCent)
{
    const struct {
        Value total;
        QString price;
        QString monthly;
        QString payment;
        QString loan;
        QString share;  // the total in the share text
    } cases[] = {
        {1000000, "100.00", "5076.0元", "30.00万元", "70.00万元", "1000000元"},
        // Halves round away from zero: 37.035 and 86.415 ten thousands.
        {1234500, "123.45", "6267.0元", "37.04万元", "86.42万元", "1234500元"},
        {"1234550", "123.46", "6267.0元", "37.04万元", "86.42万元", "1234550元"},
        {1000000.5, "100.00", "5076.0元", "30.00万元", "70.00万元", "1000000.5元"},
        // Beyond a 32-bit integer of yuan.
        {Value(qint64{3000000000}), "300000.00", "15227342.0元", "90000.00万元", "210000.00万元", "3000000000元"},
        // No amount: shown as not given, never as nothing to pay.
        {Value::null(), "--", "--", "--", "--", "--"},
        {"待定", "--", "--", "--", "--", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.description().toStdString());
        const Value data = Value::dictionary({{"totalprice", c.total}});
        EXPECT_EQ(HousingDetailsVCModel::priceText(data), c.price);
        const auto e = HousingDetailsVCModel::estimate(c.total);
        EXPECT_EQ(e.monthly, c.monthly);
        EXPECT_EQ(e.payment, c.payment);
        EXPECT_EQ(e.loan, c.loan);
        EXPECT_TRUE(HousingDetailsVCModel::shareText(data).endsWith("总价为" + c.share));
    }
}

TEST(RoomPageModel, TheTapsHandOnTheLoadedRoom)
{
    HousingDetailsVCModel model;
    model.setRoomDic(floorOf(false));
    EXPECT_TRUE(model.purchaseData().isAbsent());
    EXPECT_TRUE(model.salesCall().isEmpty());

    model.roomArrived(room(false));
    const Value purchase = model.purchaseData();
    EXPECT_EQ(purchase["rid"].description(), "7");
    EXPECT_EQ(purchase["totalprice"].integerValue(), 1234500);
    EXPECT_EQ(purchase["BuildingName"].toString(), "3栋");
    EXPECT_EQ(purchase["UnitName"].toString(), "1单元");
    EXPECT_EQ(purchase["FloorName"].toString(), "12层");
    EXPECT_EQ(purchase["RoomNumber"].toString(), "1203号");
    EXPECT_EQ(purchase["HouseName"].toString(), "锦城湖岸");
    EXPECT_EQ(model.salesCall().toString(), "telprompt:02886668888");
    EXPECT_EQ(model.title(), "") << "opened from a grid that named no project";
    model.setFlag(1);
    EXPECT_EQ(model.title(), "锦城湖岸");
    model.setFlag(0);

    // The site plan is loaded once for a room; a reload of the same room leaves it.
    EXPECT_EQ(model.sitePlanToLoad(), model.sitePlanAddress());
    EXPECT_TRUE(model.sitePlanAddress().endsWith("sand-map.html?hid=12&ios=1&id=3"));
    model.roomArrived(room(false));
    EXPECT_EQ(model.sitePlanToLoad(), "");
}
