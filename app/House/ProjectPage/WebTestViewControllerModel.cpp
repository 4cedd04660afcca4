/*
 * Holds the page's address, the reading of its bridge links and the alert text, all without
 * touching a widget.
 */
#include "House/ProjectPage/WebTestViewControllerModel.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Paths.h"

#include <QStringList>
#include <QUrl>

QString WebTestViewControllerModel::pagePath()
{
    return kit::Paths::resources() + QStringLiteral("/housetype.html");
}

bool WebTestViewControllerModel::isBridgeLink(const QString& url, QString* logLine)
{
    const QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(QStringLiteral("://"));
    if (parts.first() != u"objc")
        return false;
    QString line;
    if (parts.size() >= 2) {
        const QStringList call = parts[1].split(QStringLiteral(":/"));
        if (call.size() == 1 && call[0] == u"doFunc1")
            line = QStringLiteral("doFunc1");
        else if (call.size() == 2 && call[0] == u"doFunc1")
            line = QStringLiteral("doFunc1:") + call[1];
    }
    if (logLine)
        *logLine = line;
    return true;
}

QString WebTestViewControllerModel::chosenBuildingText(const kit::Value& answer)
{
    return kit::stringWithFormat(QStringLiteral("选中的楼栋:%@"), {answer});
}
