/*
 * Describes the account requests (sign-up, sign-in, passwords, email binding, profile and the
 * like) as static rows and gives each a typed method. A method packs its parameters into a list
 * and passes it with its row to sendRow; the row's sources then pick values out of that list by
 * position. The order in the method and the indexes in the row therefore have to change together,
 * since nothing checks one against the other. The number after the callback is the position of the
 * session code sent as the cookie. Rows built by storedRow take credentials and code from the
 * store instead.
 */
#include "QVHttpClientAccountEndpoints.h"

#include "QVHttpClientCore.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;

using QVRow::key;
using QVRow::row;
using QVSource::number;

// An argument read as a boolean and sent as 1 or 0.
QVEndpoint::Source flag(int index)
{
    // An absent argument is passed on as absent, so the request is stopped as for any other key;
    // reading it as a boolean would turn a missing value into a real answer of 0.
    return [index](const QVEndpoint::Args& args) {
        const kit::Value v = S::arg(index)(args);
        return v.isAbsent() ? v : kit::Value(v.boolValue() ? 1 : 0);
    };
}

// Rows that read the stored credentials and session code themselves (the empty text for any
// that is missing) and send the stored code as their cookie.
QVEndpoint storedRow(const char* operation, const char* path, Callback callback,
                     const std::vector<QVEndpoint::Key>& own)
{
    // The cookie comes from the store, which is why operations using this helper have no usercode
    // parameter. Their rows list only the keys that come on top of the stored credentials.
    return row(operation, path, callback, S::storedCode(), QVEndpoint::Usual,
               QVRow::joined(QVRow::storedCredentials(), own));
}

// Built on the first call and kept for the life of the program, like the other rows here, so the
// reference stays valid. Position 4, the session code, goes into the cookie and has no key in the
// list.
const QVEndpoint& registRow()
{
    static const QVEndpoint r =
        row("postRegistWithUserName:Password:Verification:WebSiteCode:Usercode:", "user/register",
            Callback::getRegistWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("verification"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

// The session code is at position 3 because this operation has no verification argument; the first
// three positions fill the body in order.
const QVEndpoint& loginRow()
{
    static const QVEndpoint r =
        row("postLoginWithUserName:Password:WebSiteCode:Usercode:", "user/login", Callback::getLoginWithStatus, 3,
            {{key("username"), S::arg(0)}, {key("password"), S::arg(1)}, {key("websitecode"), S::arg(2)}});
    return r;
}

// Takes nothing from the caller. A missing username, password or user id stops the request, while
// a missing session code or push registration goes out as the empty text.
const QVEndpoint& loginoutRow()
{
    // The three stored values are required: without them there is no account to sign out.
    static const QVEndpoint r{QStringLiteral("postLoginout"),
                              QStringLiteral("user/loginout"),
                              Callback::getLoginoutWithStatus,
                              S::storedOrEmpty(UserDefaultKey::usercod),
                              QVEndpoint::Usual,
                              {{key("username"), S::stored(UserDefaultKey::username)},
                               {key("password"), S::stored(UserDefaultKey::password)},
                               {key("userid"), S::loginUserId()},
                               {key("websitecode"), S::literal(QStringLiteral(""))},
                               // The device's push registration, which ends with the account on it.
                               {key("pushcode"), S::storedOrEmpty(UserDefaultKey::PUSH_REGISTRATIONID)}}};
    return r;
}

// Position 4 is used twice, as the cookie and as "usercode" in the body. The row lists no key for
// the name and password at positions 0 and 1.
const QVEndpoint& emailValitateRow()
{
    static const QVEndpoint r =
        row("postEmailValitateWithUserName:Password:Tel:WebSiteCode:Usercode:", "user/verification",
            Callback::getEmailValitateWithStatus, 4,
            {{key("tel"), S::arg(2)}, {key("usercode"), S::arg(4)}, {key("websitecode"), S::arg(3)}});
    return r;
}

// All five arguments have a key, and the session code travels both in the cookie and in the body.
// The keys follow an order of their own; only the indexes tie them to the arguments.
const QVEndpoint& safePasswordSendRow()
{
    static const QVEndpoint r = row("postSafePasswordSendWithUserName:Password:Tel:WebSiteCode:Usercode:",
                                    "user/safepassword/safepsdverification", Callback::getSafePasswordSendWithStatus, 4,
                                    {{key("username"), S::arg(0)},
                                     {key("password"), S::arg(1)},
                                     {key("tel"), S::arg(2)},
                                     {key("usercode"), S::arg(4)},
                                     {key("websitecode"), S::arg(3)}});
    return r;
}

// Shaped like safePasswordSendRow, but position 2 goes out under "email" instead of "tel", to a
// different path and callback.
const QVEndpoint& safePasswordSendEmailCodeRow()
{
    static const QVEndpoint r =
        row("postSafePasswordSendEmailCodeWithUserName:Password:Email:WebSiteCode:Usercode:",
            "user/safepassword/sendesafepsdmailcode", Callback::getSafePasswordSendEmailCodeWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("email"), S::arg(2)},
             {key("usercode"), S::arg(4)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

// Sends the same three keys as emailValitateRow. The path and the callback are what tell the two
// apart, so an edit to one row does not carry over to the other.
const QVEndpoint& pwdEmailValitateRow()
{
    static const QVEndpoint r =
        row("postEmailValitateWithUserName:Password:Tel:WebSiteCode:Usercode:Type:", "user/password/verification",
            Callback::getPwdEmailValitateWithStatus, 4,
            {{key("tel"), S::arg(2)}, {key("usercode"), S::arg(4)}, {key("websitecode"), S::arg(3)}});
    return r;
}

// The session code sits at position 3 here, with the verification after it at 4, the reverse of
// most rows that have both. Copying indexes from a neighbour would swap the two.
const QVEndpoint& backPwdRow()
{
    static const QVEndpoint r =
        row("postBackPwdWithUserName:Password:WebSiteCode:Usercode:Verification:", "user/password/update",
            Callback::getBackPwdWithStatus, 3,
            {{key("username"), S::arg(0)},
             {key("verification"), S::arg(4)},
             {key("usercode"), S::arg(3)},
             {key("password"), S::arg(1)},
             {key("websitecode"), S::arg(2)}});
    return r;
}

// There is no site code among the arguments, so the session code follows the email directly at
// position 3.
const QVEndpoint& sendeMailCodeRow()
{
    static const QVEndpoint r = row("postSendeMailCodeWithUserName:Password:Email:Usercode:", "user/sendemailcode",
                                    Callback::getSendeMailCodeWithStatus, 3,
                                    {{key("username"), S::arg(0)},
                                     {key("password"), S::arg(1)},
                                     {key("email"), S::arg(2)},
                                     {key("usercode"), S::arg(3)}});
    return r;
}

// The safe password was placed after the session code, at position 5, so the cookie index is 4 and
// not the last one. The operation text names only the first five arguments; send uses that text
// for its log line.
const QVEndpoint& bindingEmailRow()
{
    static const QVEndpoint r =
        row("postBindingEmailWithUserName:Password:Email:Verification:Usercode:", "user/emailadd",
            Callback::getBindingEmailWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("email"), S::arg(2)},
             {key("usercode"), S::arg(4)},
             {key("verification"), S::arg(3)},
             {key("safepassword"), S::arg(5)}});
    return r;
}

// As in bindingEmailRow, the safe password comes after the session code: 3 is the code and 4 the
// safe password.
const QVEndpoint& setCashAccountRow()
{
    static const QVEndpoint r =
        row("postSetCashAccountWithUserName:Password:Cashaccount:Usercode:", "user/setcashaccount",
            Callback::getSetCashAccountWithStatus, 3,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("cashaccount"), S::arg(2)},
             {key("usercode"), S::arg(3)},
             {key("safepassword"), S::arg(4)}});
    return r;
}

// Here the safe password comes before the session code, at position 2. The method has no site code
// parameter, so the row supplies that key with a literal.
const QVEndpoint& safePasswordRow()
{
    static const QVEndpoint r =
        row("postSafePasswordWithUserName:Password:Safepassword:Usercode:", "user/safepassword/verifysafepsd",
            Callback::getSafePasswordWithStatus, 3,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("usercode"), S::arg(3)},
             {key("safepassword"), S::arg(2)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The third argument goes out as "newsafepsd", while safePasswordEmailUpdateRow sends the same
// position under another key. The two rows are not interchangeable even though their argument
// lists agree.
const QVEndpoint& settingSafePasswordRow()
{
    static const QVEndpoint r =
        row("postSettingSafePasswordBindingEmailWithUserName:Password:Safepsssword:Verification:Usercode:",
            "user/safepassword/update", Callback::getSettingSafePasswordBindingEmailWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("newsafepsd"), S::arg(2)},
             {key("usercode"), S::arg(4)},
             {key("verification"), S::arg(3)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The key "safepsssword" is part of the request as it stands, spelling included; respelling it
// would change what the server receives.
const QVEndpoint& safePasswordEmailUpdateRow()
{
    static const QVEndpoint r =
        row("postSafePasswordEmailUpdateWithUserName:Password:Safepsssword:Verification:Usercode:",
            "user/safepassword/emailupdate", Callback::getSafePasswordEmailUpdateWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("safepsssword"), S::arg(2)},
             {key("usercode"), S::arg(4)},
             {key("verification"), S::arg(3)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The session code is used for the cookie alone. An absent one therefore does not stop this
// request, as it would in rows that also list it under "usercode".
const QVEndpoint& userInfoRow()
{
    static const QVEndpoint r = row("postUserInfoWithUserName:Password:Userid:WebSiteCode:Usercode:", "user/userinfo",
                                    Callback::getUserInfoWithStatus, 4,
                                    {{key("username"), S::arg(0)},
                                     {key("password"), S::arg(1)},
                                     {key("userid"), S::arg(2)},
                                     {key("websitecode"), S::arg(3)}});
    return r;
}

// Ten arguments, positions 0 to 9, with the site code at 8 and the session code at 9. One absent
// field stops the whole update, so a field without content has to be passed as the empty text.
const QVEndpoint& updateUserInfoRow()
{
    static const QVEndpoint r = row(
        "postUpdateUserInfoWithUserName:Password:Nickname:Realname:Sex:Phonenum:Idnumber:Address:WebSiteCode:Usercode:",
        "user/update", Callback::getUpdateUserInfoWithStatus, 9,
        {{key("username"), S::arg(0)},
         {key("password"), S::arg(1)},
         {key("nickname"), S::arg(2)},
         {key("realname"), S::arg(3)},
         {key("sex"), flag(4)},
         {key("phonenum"), S::arg(5)},
         {key("idnumber"), S::arg(6)},
         {key("address"), S::arg(7)},
         {key("usercode"), S::arg(9)},
         {key("websitecode"), S::arg(8)}});
    return r;
}

// The new password is at position 2 and the old one at 3. Both are plain values, so exchanging
// them would still build a request, with the wrong meaning.
const QVEndpoint& updatePsdRow()
{
    static const QVEndpoint r =
        row("postUpdatePsdWithUserName:Password:Newpassword:Oldpassword:Usercode:", "user/updatepsd",
            Callback::getUpdatePsdWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("newpassword"), S::arg(2)},
             {key("oldpassword"), S::arg(3)},
             {key("usercode"), S::arg(4)}});
    return r;
}

// Same argument order as updatePsdRow, but the keys are "newsafepsd" and "oldsafepsd" and the path
// differs.
const QVEndpoint& updateSafePsdRow()
{
    static const QVEndpoint r =
        row("postUpdateSafePsdWithUserName:Password:Newpassword:Oldpassword:Usercode:", "user/updatesafepsd",
            Callback::getUpdateSafePsdWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("newsafepsd"), S::arg(2)},
             {key("oldsafepsd"), S::arg(3)},
             {key("usercode"), S::arg(4)}});
    return r;
}

// The first argument goes out as "pushcode", whatever the method calls it; the credentials come
// from storedRow. Site code and device are fixed texts and cannot be set by the caller.
const QVEndpoint& uploadUserRow()
{
    static const QVEndpoint r =
        storedRow("postUploadUserWithUserName:Userid:Apptype:Gps:Mobilebrand:version:", "user/userinfoadd",
                  Callback::getUploadUserWithStatus,
                  {{key("pushcode"), S::arg(0)},
                   {key("userid"), S::arg(1)},
                   {key("apptype"), number(2)},
                   {key("gps"), S::arg(3)},
                   {key("mobilebrand"), S::arg(4)},
                   {key("version"), S::arg(5)},
                   {key("websitecode"), S::literal(QStringLiteral("9"))},
                   {key("device"), S::literal(QStringLiteral("ios"))}});
    return r;
}

// Both arguments are required by send, so leaving either absent reports a failure and posts
// nothing.
const QVEndpoint& invitationCodeRow()
{
    static const QVEndpoint r = storedRow("postInvitationCodeWithInviter:invitees:", "user/addinvitees",
                                          Callback::getUploadInvitationCodeWithStatus,
                                          {{key("inviter"), S::arg(0)}, {key("invitees"), S::arg(1)}});
    return r;
}

// The value of "apptype" is a fixed text in the row, so the request does not vary with the
// argument the method receives.
const QVEndpoint& newVersionRow()
{
    static const QVEndpoint r = storedRow("postNewVersionWithType:", "app/version", Callback::getNewVersionWithStatus,
                                          {{key("apptype"), S::literal(QStringLiteral("2"))}});
    return r;
}

// The advert type is read through number instead of being passed on as it came. The session code
// at position 4 appears only in the cookie.
const QVEndpoint& advertListRow()
{
    static const QVEndpoint r =
        row("postAdvertListWithUserName:Password:Adverttype:WebSiteCode:Usercode:", "advert/list",
            Callback::getAdvertListWithStatus, 4,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("adverttype"), number(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

}  // namespace

// An absent value among the first four stops the request, and the delegate hears
// getRegistWithStatus with status false. An absent usercode only empties the cookie's code.
void QVHttpClientAccountEndpoints::postRegistWithUserName(const kit::Value& userName, const kit::Value& password,
                                                          const kit::Value& verification, const kit::Value& webSiteCode,
                                                          const kit::Value& usercode)
{
    sendRow(registRow(), {userName, password, verification, webSiteCode, usercode});
}

// The result arrives through getLoginWithStatus. Nothing here writes the credentials to the store;
// this method only sends.
void QVHttpClientAccountEndpoints::postLoginWithUserName(const kit::Value& userName, const kit::Value& password,
                                                         const kit::Value& webSiteCode, const kit::Value& usercode)
{
    sendRow(loginRow(), {userName, password, webSiteCode, usercode});
}

// The empty list is enough because no source in the row reads an argument. The stored values must
// still be there when this is called, so clearing them first would make it fail without a request.
void QVHttpClientAccountEndpoints::postLoginout()
{
    sendRow(loginoutRow(), {});
}

// Reports through getEmailValitateWithStatus. tel, webSiteCode and usercode each need a value,
// since the row sends all three.
void QVHttpClientAccountEndpoints::postEmailValitateWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                 const kit::Value& tel, const kit::Value& webSiteCode,
                                                                 const kit::Value& usercode)
{
    sendRow(emailValitateRow(), {userName, password, tel, webSiteCode, usercode});
}

// Every parameter needs a value, usercode included, because it is also a body key.
void QVHttpClientAccountEndpoints::postSafePasswordSendWithUserName(const kit::Value& userName,
                                                                    const kit::Value& password, const kit::Value& tel,
                                                                    const kit::Value& webSiteCode,
                                                                    const kit::Value& usercode)
{
    sendRow(safePasswordSendRow(), {userName, password, tel, webSiteCode, usercode});
}

// The email takes the place that tel has in postSafePasswordSendWithUserName; the other positions
// are the same.
void QVHttpClientAccountEndpoints::postSafePasswordSendEmailCodeWithUserName(const kit::Value& userName,
                                                                             const kit::Value& password,
                                                                             const kit::Value& email,
                                                                             const kit::Value& webSiteCode,
                                                                             const kit::Value& usercode)
{
    sendRow(safePasswordSendEmailCodeRow(), {userName, password, email, webSiteCode, usercode});
}

// Kept apart from postEmailValitateWithUserName by its suffix: this one posts to the password path
// and answers through getPwdEmailValitateWithStatus. Its extra argument comes last, so positions 0
// to 4 are the same in both.
void QVHttpClientAccountEndpoints::postEmailValitateWithUserName_Type(const kit::Value& userName,
                                                                      const kit::Value& password, const kit::Value& tel,
                                                                      const kit::Value& webSiteCode,
                                                                      const kit::Value& usercode,
                                                                      const kit::Value& type)
{
    sendRow(pwdEmailValitateRow(), {userName, password, tel, webSiteCode, usercode, type});
}

// usercode comes before verification, in the parameters as in the list, which matches indexes 3
// and 4 of the row.
void QVHttpClientAccountEndpoints::postBackPwdWithUserName(const kit::Value& userName, const kit::Value& password,
                                                           const kit::Value& webSiteCode, const kit::Value& usercode,
                                                           const kit::Value& verification)
{
    sendRow(backPwdRow(), {userName, password, webSiteCode, usercode, verification});
}

// Answers through getSendeMailCodeWithStatus. All four arguments are body keys, so one absent
// value means nothing is sent.
void QVHttpClientAccountEndpoints::postSendeMailCodeWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                 const kit::Value& email, const kit::Value& usercode)
{
    sendRow(sendeMailCodeRow(), {userName, password, email, usercode});
}

// safepassword has to stay last: moving it ahead of usercode would put it into the cookie.
void QVHttpClientAccountEndpoints::postBindingEmailWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                const kit::Value& email, const kit::Value& verification,
                                                                const kit::Value& usercode,
                                                                const kit::Value& safepassword)
{
    sendRow(bindingEmailRow(), {userName, password, email, verification, usercode, safepassword});
}

// Index 3 must remain usercode, as the row reads the cookie from there; safepassword follows it.
void QVHttpClientAccountEndpoints::postSetCashAccountWithUserName(const kit::Value& userName,
                                                                  const kit::Value& password,
                                                                  const kit::Value& cashaccount,
                                                                  const kit::Value& usercode,
                                                                  const kit::Value& safepassword)
{
    sendRow(setCashAccountRow(), {userName, password, cashaccount, usercode, safepassword});
}

// Differs from postSetCashAccountWithUserName in that safepassword precedes usercode, so a call
// cannot be adapted by renaming alone.
void QVHttpClientAccountEndpoints::postSafePasswordWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                const kit::Value& safepassword,
                                                                const kit::Value& usercode)
{
    sendRow(safePasswordRow(), {userName, password, safepassword, usercode});
}

// Takes the same five values in the same order as postSafePasswordEmailUpdateWithUserName; the row
// chosen decides the path, the key of the third value and the callback.
void QVHttpClientAccountEndpoints::postSettingSafePasswordBindingEmailWithUserName(const kit::Value& userName,
                                                                                   const kit::Value& password,
                                                                                   const kit::Value& safepsssword,
                                                                                   const kit::Value& verification,
                                                                                   const kit::Value& usercode)
{
    sendRow(settingSafePasswordRow(), {userName, password, safepsssword, verification, usercode});
}

// Answers through getSafePasswordEmailUpdateWithStatus, so a delegate that handles only the
// binding variant's callback never hears of this result.
void QVHttpClientAccountEndpoints::postSafePasswordEmailUpdateWithUserName(const kit::Value& userName,
                                                                           const kit::Value& password,
                                                                           const kit::Value& safepsssword,
                                                                           const kit::Value& verification,
                                                                           const kit::Value& usercode)
{
    sendRow(safePasswordEmailUpdateRow(), {userName, password, safepsssword, verification, usercode});
}

// userid is passed by the caller and not read from the store, unlike in postLoginout. It needs a
// value, or nothing is posted.
void QVHttpClientAccountEndpoints::postUserInfoWithUserName(const kit::Value& userName, const kit::Value& password,
                                                            const kit::Value& userid, const kit::Value& webSiteCode,
                                                            const kit::Value& usercode)
{
    sendRow(userInfoRow(), {userName, password, userid, webSiteCode, usercode});
}

// The ten parameters share one type, so the compiler does not notice two that are exchanged. With
// sex at position 4, a shift by one would run phonenum through flag and send it as 1 or 0.
void QVHttpClientAccountEndpoints::postUpdateUserInfoWithUserName(
    const kit::Value& userName, const kit::Value& password, const kit::Value& nickname, const kit::Value& realname,
    const kit::Value& sex, const kit::Value& phonenum, const kit::Value& idnumber, const kit::Value& address,
    const kit::Value& webSiteCode, const kit::Value& usercode)
{
    sendRow(updateUserInfoRow(),
            {userName, password, nickname, realname, sex, phonenum, idnumber, address, webSiteCode, usercode});
}

// Takes the new password before the old one, an order callers have to keep because both have the
// same type.
void QVHttpClientAccountEndpoints::postUpdatePsdWithUserName(const kit::Value& userName, const kit::Value& password,
                                                             const kit::Value& newpassword,
                                                             const kit::Value& oldpassword, const kit::Value& usercode)
{
    sendRow(updatePsdRow(), {userName, password, newpassword, oldpassword, usercode});
}

// The counterpart of postUpdatePsdWithUserName for the safe password, with its own callback,
// getUpdateSafePsdWithStatus.
void QVHttpClientAccountEndpoints::postUpdateSafePsdWithUserName(const kit::Value& userName, const kit::Value& password,
                                                                 const kit::Value& newpassword,
                                                                 const kit::Value& oldpassword,
                                                                 const kit::Value& usercode)
{
    sendRow(updateSafePsdRow(), {userName, password, newpassword, oldpassword, usercode});
}

// There is no password or usercode to pass, as the row reads the stored ones. All six arguments
// need a value; where no position is known, gps has to be given as some text and not left absent.
void QVHttpClientAccountEndpoints::postUploadUserWithUserName(const kit::Value& userName, const kit::Value& userid,
                                                              const kit::Value& apptype, const kit::Value& gps,
                                                              const kit::Value& mobilebrand, const kit::Value& version)
{
    sendRow(uploadUserRow(), {userName, userid, apptype, gps, mobilebrand, version});
}

// The signed-in account comes from the store, so the two arguments are all the caller supplies.
void QVHttpClientAccountEndpoints::postInvitationCodeWithInviter(const kit::Value& inviter, const kit::Value& invitees)
{
    sendRow(invitationCodeRow(), {inviter, invitees});
}

// The outcome arrives through getNewVersionWithStatus; this method itself compares no versions.
void QVHttpClientAccountEndpoints::postNewVersionWithType(const kit::Value& type)
{
    sendRow(newVersionRow(), {type});
}

// The credentials are the caller's here, unlike in postNewVersionWithType, so signing in or out
// does not change what this request sends by itself.
void QVHttpClientAccountEndpoints::postAdvertListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                              const kit::Value& adverttype,
                                                              const kit::Value& webSiteCode, const kit::Value& usercode)
{
    sendRow(advertListRow(), {userName, password, adverttype, webSiteCode, usercode});
}
