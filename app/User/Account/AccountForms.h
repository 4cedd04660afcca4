#pragma once

#include "AppShell/Helpers/CodeCountdownModel.h"
#include "AppShell/Shell/Screens.h"

#include <QString>

// The rules of the account forms (sign-in, registration, password recovery and change), kept
// apart from their widgets so they are tested without a window.
namespace AccountForms {

// Every form reads a password the same way: white space and line breaks at both ends are not
// part of it. A password set with blanks around it by one form therefore signs in through another.
QString trimmed(const QString& text);
// The hash the server and the settings keep of a password typed into any form (trimmed first).
QString passwordHash(const QString& typed);

// A mobile number as the sign-in and recovery screens accept it: 13x, 15x but not 154, 18x.
bool isValidateMobile(const QString& text);
// The registration screen's wider pattern, which also takes 17x.
bool isValidateRegistMobile(const QString& text);

// A field with a limit refuses an edit that starts at the limit or beyond it, so at most `limit`
// characters can be typed one by one (a paste at an earlier position is taken whole).
bool acceptsEditAt(qsizetype location, qsizetype limit);

// Where the sign-in screen goes after a successful sign-in.
enum class SignInRoute {
    PopToRoot,  // BackToRoot, or pushView "more" (a sign-in after registering)
    Adviser,  // OpenAssistantThread: the adviser's or the buyer's assistant list on top of the sign-in screen
    ReplaceWithAssistantList,  // ReplaceWithAssistantThread
    Pop,  // anything else
};
SignInRoute routeAfterSignIn(Screens::SignInThen then, const QString& pushView);
// Whether the opener hears finishLoginAndBack once the sign-in screen has gone signed in.
bool resumesOpener(Screens::SignInThen then);

// What is wrong with a form, as the screen says it, or the empty text when it may be sent. The
// texts are checked in the order the screen reports them.
QString registrationProblem(const QString& number, const QString& code, const QString& password);
QString recoveryProblem(const QString& number, const QString& code, const QString& newPassword);
QString changeProblem(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

// The get-code button's countdown: 60 seconds from the tap, one step a second; the button says
// "重新获取N" while counting, "获取验证码" when idle.
inline ::CodeCountdownModel::Texts codeButtonTexts()
{
    return {.counting = QStringLiteral("重新获取%1"), .idle = QStringLiteral("获取验证码")};
}
class CodeCountdown : public ::CodeCountdownModel {
public:
    CodeCountdown() : ::CodeCountdownModel(codeButtonTexts()) {}
};

}  // namespace AccountForms
