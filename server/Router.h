#pragma once

#include "ApiOutcome.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>

namespace quvan::server {

struct ApiCall;

using ApiHandler = std::function<ApiOutcome(ApiCall&)>;

// Endpoint paths (relative to "app/v1/", e.g. "newhouse/list") to their handlers.
class Router {
public:
    void add(const QString& endpoint, ApiHandler handler);
    const ApiHandler* find(const QString& endpoint) const;

    // The one spelling of an endpoint path that routing and fault matching compare: no empty
    // segments (clients join paths as text, so "app/v1//x" arrives), no "app/v1/" in front,
    // lower case. "/app/v1//newhouse/contrast/show" and "newhouse/contrast/show" are the same.
    static QString normalise(QStringView path);

private:
    std::map<QString, ApiHandler> handlers_;
};

}  // namespace quvan::server
