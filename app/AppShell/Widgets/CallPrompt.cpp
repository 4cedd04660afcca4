/*
 * Passes a number to the system as a telprompt: URL, and shows a refusal in an alert without a
 * title.
 */
#include "AppShell/Widgets/CallPrompt.h"

#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"

#include <QUrl>

namespace CallPrompt {

void call(const QString& number)
{
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:") + number));
}

void cannotCall(const QString& reason)
{
    auto* alert = new kit::Alert(QString(), reason, nullptr, QStringLiteral("确定"));
    alert->show();
}

}  // namespace CallPrompt
