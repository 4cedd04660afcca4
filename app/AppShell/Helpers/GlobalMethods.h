#pragma once

#include "kit/foundation/Value.h"

#include <QString>

class GlobalMethods {
public:
    // The empty text for a JSON null, nothing or an empty text; the value itself otherwise.
    static kit::Value changgeStr(const kit::Value& value);
    // A picture address on the API server for a path, with exactly one "/" between the two.
    static QString imageUrlString(const kit::Value& path);
};
