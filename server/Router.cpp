#include "Router.h"

namespace quvan::server {

void Router::add(const QString& endpoint, ApiHandler handler)
{
    handlers_[normalise(endpoint)] = std::move(handler);
}

const ApiHandler* Router::find(const QString& endpoint) const
{
    // The server looks up paths it has normalised already; only another spelling needs the work.
    auto it = handlers_.find(endpoint);
    if (it == handlers_.end())
        it = handlers_.find(normalise(endpoint));
    return it == handlers_.end() ? nullptr : &it->second;
}

QString Router::normalise(QStringView path)
{
    QStringList segments;
    for (const QStringView segment : path.split(u'/', Qt::SkipEmptyParts))
        segments << segment.toString().toLower();
    if (segments.size() > 2 && segments[0] == u"app" && segments[1] == u"v1")
        segments.remove(0, 2);
    return segments.join(u'/');
}

}  // namespace quvan::server
