#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The user and account endpoints of QVHttpClient: registration and its text-message code,
// sign-in and sign-out, password recovery and change, e-mail binding, the profile, the pay
// security password, the withdrawal account, the push registration upload, the invitation
// code, the version check and the advertisements.
//
// Passwords and pay passwords travel as the app's hash of them; the screens hash before they
// call. Most operations take the credentials and the session code from their caller; sign-out,
// the push upload, the invitation code and the version check read the stored ones themselves.
class QVHttpClientAccountEndpoints : protected virtual QVEndpointFamily {
public:
    void postRegistWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& verification,
                                const kit::Value& webSiteCode, const kit::Value& usercode);
    void postLoginWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& webSiteCode,
                               const kit::Value& usercode);
    // Signs the stored account out; sends nothing (and reports failure at once) while the stored
    // user name, password or user id is missing.
    void postLoginout();
    // The registration code to a phone number.
    void postEmailValitateWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& tel,
                                       const kit::Value& webSiteCode, const kit::Value& usercode);
    void postSafePasswordSendWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& tel,
                                          const kit::Value& webSiteCode, const kit::Value& usercode);
    void postSafePasswordSendEmailCodeWithUserName(const kit::Value& userName, const kit::Value& password,
                                                   const kit::Value& email, const kit::Value& webSiteCode,
                                                   const kit::Value& usercode);
    // The password-recovery code to a phone number.
    void postEmailValitateWithUserName_Type(const kit::Value& userName, const kit::Value& password,
                                            const kit::Value& tel, const kit::Value& webSiteCode,
                                            const kit::Value& usercode, const kit::Value& type);
    void postBackPwdWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& webSiteCode,
                                 const kit::Value& usercode, const kit::Value& verification);
    void postSendeMailCodeWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& email,
                                       const kit::Value& usercode);
    // The binding and the cash account also carry the pay password checked before their screens
    // opened (`safepassword`, the app's hash): the server wants it for what guards the money.
    void postBindingEmailWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& email,
                                      const kit::Value& verification, const kit::Value& usercode,
                                      const kit::Value& safepassword);
    void postSetCashAccountWithUserName(const kit::Value& userName, const kit::Value& password,
                                        const kit::Value& cashaccount, const kit::Value& usercode,
                                        const kit::Value& safepassword);
    void postSafePasswordWithUserName(const kit::Value& userName, const kit::Value& password,
                                      const kit::Value& safepassword, const kit::Value& usercode);
    void postSettingSafePasswordBindingEmailWithUserName(const kit::Value& userName, const kit::Value& password,
                                                         const kit::Value& safepsssword, const kit::Value& verification,
                                                         const kit::Value& usercode);
    void postSafePasswordEmailUpdateWithUserName(const kit::Value& userName, const kit::Value& password,
                                                 const kit::Value& safepsssword, const kit::Value& verification,
                                                 const kit::Value& usercode);
    void postUserInfoWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                  const kit::Value& webSiteCode, const kit::Value& usercode);
    // `sex` is read as a boolean and sent as 1 or 0.
    void postUpdateUserInfoWithUserName(const kit::Value& userName, const kit::Value& password,
                                        const kit::Value& nickname, const kit::Value& realname, const kit::Value& sex,
                                        const kit::Value& phonenum, const kit::Value& idnumber,
                                        const kit::Value& address, const kit::Value& webSiteCode,
                                        const kit::Value& usercode);
    void postUpdatePsdWithUserName(const kit::Value& userName, const kit::Value& password,
                                   const kit::Value& newpassword, const kit::Value& oldpassword,
                                   const kit::Value& usercode);
    void postUpdateSafePsdWithUserName(const kit::Value& userName, const kit::Value& password,
                                       const kit::Value& newpassword, const kit::Value& oldpassword,
                                       const kit::Value& usercode);
    // The push registration after sign-in: `userName` is the push registration id.
    void postUploadUserWithUserName(const kit::Value& userName, const kit::Value& userid, const kit::Value& apptype,
                                    const kit::Value& gps, const kit::Value& mobilebrand, const kit::Value& version);
    void postInvitationCodeWithInviter(const kit::Value& inviter, const kit::Value& invitees);
    // `type` is not sent: the check always asks for the iOS application's version.
    void postNewVersionWithType(const kit::Value& type);
    void postAdvertListWithUserName(const kit::Value& userName, const kit::Value& password,
                                    const kit::Value& adverttype, const kit::Value& webSiteCode,
                                    const kit::Value& usercode);
};
