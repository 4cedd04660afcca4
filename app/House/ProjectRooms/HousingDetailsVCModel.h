#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QUrl>

#include <utility>

// The room page apart from its widgets: which room it asks for, what the room reply means, the
// texts it shows, the state of its subscribe button and favourite mark, and where its taps lead.
//
// - The room is the favourite row's `rid` when opened for a favourite (flag 1), else the
//   `HouseSourceId` of the grid room at `roomIndex` of the floor.
// - A room counts as sold when the loaded room says so (it may have been sold since the grid was
//   drawn), else when the grid room does; a favourite room without a loaded reply is not sold.
// - Until a room has arrived, and while it is asked for again, nothing can be subscribed to; a
//   failed first load offers to load again, a failed reload leaves the page as it was.
// - The favourite mark follows each arrived room, and then each accepted favourite change.
// - A favourite tapped while no one was signed in is kept once the buyer has signed in and the
//   room has arrived again, unless the account keeps it already.
class HousingDetailsVCModel {
public:
    static const QString kFailureText;  // "请求超时"
    static const QString kFavouriteText;  // "收藏..."
    static const QString kCancelFavouriteText;  // "取消收藏..."
    // The favourite request's kind and type for a room.
    static constexpr int kFavouriteHtype = 1;
    static constexpr int kFavouriteKind = 3;

    // Where the page was opened from.
    void setRoomDic(const kit::Value& value) { roomDic_ = value; }
    const kit::Value& roomDic() const { return roomDic_; }
    void setFlag(int value) { flag_ = value; }
    int flag() const { return flag_; }
    void setRoomIndex(int value) { roomIndex_ = value; }
    int roomIndex() const { return roomIndex_; }
    void setRoomLocationDic(const kit::Value& value) { roomLocationDic_ = value; }
    const kit::Value& roomLocationDic() const { return roomLocationDic_; }

    // The room id the detail and the favourite requests send.
    kit::Value roomId() const;
    bool roomSold() const;

    // The room request went out; it came back with the room's `data`, or it failed.
    void roomAsked() { loading_ = true; }
    void roomArrived(const kit::Value& data);
    void roomFailed() { loading_ = false; }
    // The accepted favourite change: the room is now kept (or no longer).
    void favouriteChanged(bool kept) { iscollect_ = kept; }

    const kit::Value& data() const { return data_; }
    bool loaded() const { return data_.isDictionary(); }
    bool iscollect() const { return iscollect_; }
    // Whether the page offers to load again: a load failed and nothing has arrived.
    bool offersReload() const { return !loading_ && !loaded(); }

    enum class SubscribeLook {
        Waiting,  // nothing to subscribe to yet: disabled, its words muted
        Open,  // enabled, white words
        Sold,  // disabled on the sold ground, its words muted
    };
    SubscribeLook subscribeLook() const;

    // The sign-in: opened by a tap (the favourite's or another), and passed.
    void signInOpened(bool forFavourite) { favouriteAsked_ = forFavourite; }
    void signedIn() { favouriteOnReload_ = std::exchange(favouriteAsked_, false); }
    // Once after a room has arrived: whether the favourite asked before the sign-in is now to be
    // kept.
    bool takeFavouriteOnLoad();

    // The texts of the page.
    QString title() const { return roomTitle(flag_, data_, roomLocationDic_); }
    QString apartmentTypeText() const;
    QString areaText() const;
    QString pictureAddress() const;
    // The picture in its larger size, for the photo browser.
    QString largePictureAddress() const;
    QString sitePlanAddress() const;
    // The site plan to load: its address when it differs from the one shown (and is then the one
    // shown), else empty, so a reload of the same room leaves the plan as it is.
    QString sitePlanToLoad();
    // The sales call: "telprompt:" and the sales phone, empty when the room has no phone.
    QUrl salesCall() const;
    static QUrl serviceLineCall();
    // What the subscription form receives of the loaded room (absent until a room has arrived).
    kit::Value purchaseData() const;

    // The bar's title, the project's name: with flag 1 (a favourite room) the loaded room's
    // `hname`, else the grid's `HouseName` of `location`; empty while neither says.
    static QString roomTitle(int flag, const kit::Value& data, const kit::Value& location);
    // The total in ten thousands of yuan, "123.46" ("--" when the reply has no amount).
    static QString priceText(const kit::Value& data);
    static QString preferentialText(const kit::Value& data);
    // The fixed plan's estimate from the room's total: 70 % loan over 20 years at 6.15 % a year;
    // "--" for each figure when the reply has no total.
    struct Estimate {
        QString monthly;  // "5076.0元"
        QString payment;  // down payment "30.00万元"
        QString loan;  // "70.00万元"
    };
    static Estimate estimate(const kit::Value& totalPrice);
    static QString shareText(const kit::Value& data);
    // The reply's `phone` with "转" as "," and without blanks.
    static QString salesPhone(const kit::Value& data);

private:
    kit::Value roomDic_;
    int flag_ = 0;
    int roomIndex_ = 0;
    kit::Value roomLocationDic_;
    kit::Value data_;
    bool loading_ = false;
    bool iscollect_ = false;
    bool favouriteAsked_ = false;  // the favourite's tap opened the sign-in screen
    bool favouriteOnReload_ = false;  // signed in since: the next arrived room is kept
    QString sitePlanShown_;
};
