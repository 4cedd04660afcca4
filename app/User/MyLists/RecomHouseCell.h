#pragma once

#include "User/MyLists/ProjectFollowRow.h"
#include "kit/foundation/Value.h"

// A screen whose data holds the projects these rows show: told once the server accepted a follow
// or unfollow, with the row's project as it now is, so that its other rows show the new state
// when they are next filled. RecomHousePatch has the edits the housekeeper feed and the
// delegation list make.
class RecomHouseHost {
public:
    virtual ~RecomHouseHost() = default;
    virtual void recomHouseFollowChanged(const kit::Value& project, bool following) = 0;
};

// A recommended or followed project: picture, name, district and price, and a button that follows
// or unfollows it on the server. In a sent hunt report the row carries the report's follow id;
// in the followed list (`setIsFromFavorList`) an unfollow ends the project favourite.
class RecomHouseCell : public ProjectFollowRow {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "RecomHouseCell"

    static RecomHouseCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit RecomHouseCell(const QString& reuseIdentifier);

    // A project: `hid` or `houseid`, `htype`, `housename`, `area`, `price`, `pic`, and the follow
    // flag `isAttention` or `isattention` (without either the button keeps its title and a tap
    // sends nothing).
    void setModel(const kit::Value& model);
    void setAttentionid(const QString& attentionid) { attentionid_ = attentionid; }
    const QString& attentionid() const { return attentionid_; }
    void setIsFromFavorList(bool value) { isFromFavorList_ = value; }
    bool isFromFavorList() const { return isFromFavorList_; }

    void focusBtnTouched(kit::Button* sender);

private:
    // Follows through the housekeeper's own request; ends it the same way, or in the followed
    // list by ending the project favourite.
    void sendFollow(const QString& hid, const kit::Value& htype, bool follow) override;
    void answered(const QString& hid, bool following, bool status, const kit::Value& result);

    QString attentionid_;
    bool isFromFavorList_ = false;
};
