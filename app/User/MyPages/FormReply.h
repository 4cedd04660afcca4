#pragma once

#include "User/Account/AccountSession.h"
#include "kit/foundation/Value.h"

#include <QString>

// The reply to what a screen sent under the status overlay ("提交中...", "请稍候..."): the overlay
// goes, and a request that got no answer shows `failureText`, a refusal the server's message
// (`failureText` when it sends none). True only when the server accepted, so the screen goes on
// with what it does on success.
//
//     if (!acceptFormReply(status, result, QStringLiteral("操作失败")))
//         return;
bool acceptFormReply(bool status, const kit::Value& result, const QString& failureText);

// The same for what AccountSession::signOut reports: true only once signed out.
bool acceptSignOut(AccountSession::SignOutOutcome outcome, const QString& message, const QString& failureText);
