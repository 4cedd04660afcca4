/*
 * Turns the outcome of a form request or a sign-out into one yes or no, showing the reason on the
 * status overlay when it is no.
 */
#include "User/MyPages/FormReply.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/ui/StatusHUD.h"

bool acceptFormReply(bool status, const kit::Value& result, const QString& failureText)
{
    // The progress overlay goes first, in each outcome, so that an error shown below is not
    // dismissed along with it.
    kit::StatusHUD::dismiss();
    if (!status) {
        kit::StatusHUD::showErrorWithStatus(failureText);
        return false;
    }
    if (!result["result"].boolValue()) {
        kit::StatusHUD::showErrorWithStatus(CellText::changeString(result["message"], QString(), failureText));
        return false;
    }
    return true;
}

bool acceptSignOut(AccountSession::SignOutOutcome outcome, const QString& message, const QString& failureText)
{
    kit::StatusHUD::dismiss();
    switch (outcome) {
    // A failed sign-out shows the caller's text even if a message came along; only a refusal
    // prefers the message.
    case AccountSession::SignOutOutcome::Failed: kit::StatusHUD::showErrorWithStatus(failureText); return false;
    case AccountSession::SignOutOutcome::Refused:
        kit::StatusHUD::showErrorWithStatus(message.isEmpty() ? failureText : message);
        return false;
    case AccountSession::SignOutOutcome::SignedOut: break;
    }
    return true;
}
