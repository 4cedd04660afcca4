#pragma once

#include "Value.h"

#include <QString>

namespace kit {

// A failure as the platform reports it: a domain, a code, a description and extra
// information (for example the reply a check refused).
struct Error {
    QString domain;
    int code = 0;
    QString localizedDescription;
    Value userInfo;
};

}  // namespace kit
