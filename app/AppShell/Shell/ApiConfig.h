#pragma once

#include <QString>

// Where the operator's server is and how the app introduces itself. Compiled-in defaults;
// $QUVAN_API_ROOT points the app at another server (the sample server in tests and runs).
QString ApiServerRoot();  // "http://host:port/", always ending in "/"
QString ApiBaseUrl();  // ApiServerRoot() followed by "app/v1/"
QString ClientKey();  // the fixed client key sent as `k`
void setApiServerRoot(const QString& value);
