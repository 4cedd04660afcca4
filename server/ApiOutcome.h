#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <utility>

namespace quvan::server {

// What an endpoint handler decides; the front wraps it into the reply envelope.
struct ApiOutcome {
    bool result = true;
    QString message;
    kit::Value data = kit::Value::dictionary();
    // Keys a few replies carry beside `result` rather than inside `data` (the owned red packets'
    // `count`); the envelope's own keys are never replaced by them.
    kit::Value beside = kit::Value::dictionary();
    int httpStatus = 200;

    static ApiOutcome ok(kit::Value data = kit::Value::dictionary(), QString message = QString())
    {
        ApiOutcome outcome;
        outcome.data = std::move(data);
        outcome.message = std::move(message);
        return outcome;
    }
    static ApiOutcome refuse(QString message, int httpStatus = 200)
    {
        ApiOutcome outcome;
        outcome.result = false;
        outcome.message = std::move(message);
        outcome.httpStatus = httpStatus;
        return outcome;
    }
};

}  // namespace quvan::server
