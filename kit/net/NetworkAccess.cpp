/*
 * Creates the manager on first call and turns off its cookie storage before returning it.
 */
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>

namespace kit {

namespace {

// Left without a jar, the manager would make a default one that keeps cookies in memory.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

}  // namespace

QNetworkAccessManager* sharedNetworkAccessManager()
{
    // Becomes null when the application object deletes its child, so a later call builds a new
    // manager.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setCookieJar(new NoCookieJar(nam));
        nam->setCache(nullptr);
    }
    return nam;
}

}  // namespace kit
