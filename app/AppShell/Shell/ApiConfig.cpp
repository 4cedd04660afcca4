#include "ApiConfig.h"

#include <QMutex>

namespace {

QMutex& mutex()
{
    static QMutex m;
    return m;
}

QString& root()
{
    static QString r;
    return r;
}

}  // namespace

QString ApiServerRoot()
{
    QMutexLocker lock(&mutex());
    QString& r = root();
    if (r.isEmpty()) {
        r = qEnvironmentVariable("QUVAN_API_ROOT", QStringLiteral("http://127.0.0.1:8711/"));
        if (!r.endsWith(u'/'))
            r += u'/';
    }
    return r;
}

QString ApiBaseUrl()
{
    return ApiServerRoot() + QStringLiteral("app/v1/");
}

QString ClientKey()
{
    return QStringLiteral("7C1E5B3A-9D2F-4E8A-B6C4-2F1A9E7D3B50");
}

void setApiServerRoot(const QString& value)
{
    QMutexLocker lock(&mutex());
    root() = value.endsWith(u'/') ? value : value + u'/';
}
