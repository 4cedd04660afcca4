#include "User/Account/AccountSession.h"

#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "IMChat/QVXMPPManager.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "User/MyPages/SettingPersonalInfoModel.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/NotificationCenter.h"

using kit::Value;

namespace {

// Whether the stored account is whole enough for the server's sign-out, which needs the user
// name, the password hash and the user id.
bool accountSessionIsComplete()
{
    const Value userid = AccountSession::signedInUserId();
    return !UserDefaults::readText(UserDefaultKey::username).isEmpty() &&
        !UserDefaults::readText(UserDefaultKey::password).isEmpty() && !userid.isNothing() &&
        !userid.description().isEmpty();
}

// At most `cap` UTF-16 units, never half a character.
QString capped(const QString& text, qsizetype cap)
{
    if (text.size() <= cap)
        return text;
    QString kept = text.left(cap);
    if (kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

}  // namespace

bool AccountSession::isSignedIn()
{
    return UserDefaults::readBool(UserDefaultKey::islogin);
}

Value AccountSession::signedInUserId()
{
    return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("userid")];
}

QString AccountSession::signedInUserName()
{
    return QVXMPPManager::signedInUserName();
}

void AccountSession::signOut(SignOutDone done)
{
    auto report = [done = std::move(done)](SignOutOutcome outcome, const QString& message) {
        if (done)
            done(outcome, message);
    };
    if (!accountSessionIsComplete()) {
        // Nothing the server could end: leave the half-kept account behind all the same, so the
        // button never leaves the user stuck signed in.
        kit::dispatch::main([report] {
            forgetAccount();
            report(SignOutOutcome::SignedOut, QString());
        });
        return;
    }
    // The request finishes what it began even when the screen that asked has gone: the
    // account is forgotten whenever the server ended it; only `done` belongs to the screen.
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // The client holds its delegate weakly until the request takes it: kept here until then.
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getLoginoutWithStatus,
                                             [report](bool status, const Value& result) {
                                                 // Judged here and told by the screen (acceptSignOut), which may be
                                                 // gone by now.
                                                 const QVReplyCheck reply = QVReplyCheck::judge(status, result);
                                                 if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer) {
                                                     report(SignOutOutcome::Failed, QString());
                                                     return;
                                                 }
                                                 if (!reply) {
                                                     report(SignOutOutcome::Refused, reply.message());
                                                     return;
                                                 }
                                                 forgetAccount();
                                                 report(SignOutOutcome::SignedOut, QString());
                                             });
    client->setDelegate(delegate);
    client->postLoginout();
}

bool AccountSession::acceptSignOut(SignOutOutcome outcome, const QString& message, const QString& failureText)
{
    AppStyle::Hud::dismiss();
    switch (outcome) {
    case SignOutOutcome::SignedOut: return true;
    case SignOutOutcome::Refused: AppStyle::Hud::failure(message.isEmpty() ? failureText : message); break;
    case SignOutOutcome::Failed: AppStyle::Hud::failure(failureText); break;
    }
    return false;
}

QVReplyShape AccountSession::signInRecord()
{
    return QVReplyShape::dictionaryWithId(QStringLiteral("userid"));
}

Value AccountSession::recordToKeep(const Value& record)
{
    Value kept = Value::dictionary();
    for (const auto& [key, value] : record.entries()) {
        // The record is flat: a list or a dictionary in it is nothing the app reads.
        if (value.isContainer())
            continue;
        if (!value.isString()) {
            kept.set(key, value);
            continue;
        }
        const qsizetype cap = key == QLatin1String("nickname") ? SettingPersonalInfoModel::kNicknameLimit
            : key == QLatin1String("headimg")                  ? kPictureAddressLimit
                                                               : kTextLimit;
        kept.set(key, capped(value.toString(), cap));
    }
    return kept;
}

void AccountSession::forgetAccount()
{
    UserDefaults::writeUserDefaultObjectValue(QString(), UserDefaultKey::password);
    UserDefaults::writeUserDefaultObjectValue(Value::dictionary(), UserDefaultKey::loginData);
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    // The code the sign-in reply handed the red-packet pages belongs to that account's session.
    UserDefaults::clearUserDefaultWithKey(UserDefaultKey::RED_PACKET_USERCODE);
    UserDefaults::clearUserDefaultWithKey(UserDefaultKey::havesafepsd);
    for (const QString& counter :
         {UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY,
          UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY})
        UserDefaults::writeUserDefaultObjectValue(0, counter);

    // The stream still carries the old account; nobody else's messages may reach it.
    if (QVXMPPManager::hasSharedInstance())
        QVXMPPManager::sharedInstance().logout();

    kit::NotificationCenter& centre = kit::NotificationCenter::defaultCenter();
    centre.post(QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
                Value::dictionary({{QVNotification::FROM, QVNotification::FromSignInOrOut}}));
    centre.post(QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION);
}
