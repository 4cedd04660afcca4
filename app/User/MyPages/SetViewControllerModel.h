#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/IndexPath.h"

#include <QString>

// The settings list without widgets: which rows exist for a signed-in or signed-out user, their
// texts and heights, and the invitation code's rules. Seven sections while signed in, the first
// four otherwise; the app list's row is kept at height 0.
namespace SetViewControllerModel {

enum class Item {
    PicturesOnWiFi,
    ClearCache,
    AppList,
    QrScanner,
    ServiceCall,
    Feedback,
    About,
    InvitationCode,
    PasswordChange,
    SignOut,
};

int numberOfSections(bool signedIn);
int numberOfRowsInSection(int section);
Item itemAt(const kit::IndexPath& indexPath);
double heightForRow(const kit::IndexPath& indexPath);
// The row's text label ("" for the sign-out row, whose centred title says it).
QString title(Item item);
// Whether the row shows the disclosure arrow.
bool showsArrow(Item item);

// The stored invitation code: the text of `invitees`, empty for a missing value or a JSON null.
QString invitationCode(const kit::Value& loginData);
// The prompt opens only while no code is stored.
bool opensInvitationPrompt(const kit::Value& loginData);
// A copy of the login data with `invitees` set to the accepted code.
kit::Value withInvitationCode(const kit::Value& loginData, const QString& code);

// The customer-service number as the prompt shows it, and as it is dialled (digits only).
QString serviceNumberPrompt(const QString& displayNumber);
QString serviceNumberAddress(const QString& displayNumber);

}  // namespace SetViewControllerModel
