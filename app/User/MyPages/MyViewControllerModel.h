#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <vector>

// What the my tab shows and which of its rows open for whom, without widgets: one-row sections,
// the head first. Signed out there are six; signed in the bill and the share rewards follow the
// orders. Browsing history and the comparison open for anyone; every other row needs an account.
namespace MyViewControllerModel {

enum class Entry { Head, Attention, Orders, Bill, ShareRewards, History, Compare, Settings };

struct Row {
    Entry entry;
    QString title;  // empty for the head
    QString icon;
    bool needsSignIn;
};

// The rows for a signed-in or a signed-out user, in their order.
const std::vector<Row>& rows(bool signedIn);
// The row of a section; the head for a section out of range.
const Row& rowAt(int section, bool signedIn);
// Whether a tap on the section opens its screen; otherwise the please-sign-in notice shows.
bool opens(int section, bool signedIn);

// The head's nickname: nothing for a JSON null, "请设置昵称" for a nickname of blanks, a missing
// one or missing login data, else the nickname as stored (blanks kept).
QString nicknameText(const kit::Value& loginData);
// The head picture's address: the server root without its final "/" followed by `headimg`;
// empty when there is no picture to load.
QString headPictureAddress(const kit::Value& loginData, const QString& serverRoot);

}  // namespace MyViewControllerModel
