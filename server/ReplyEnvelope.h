#pragma once

#include "kit/foundation/Value.h"

#include <QString>

namespace quvan::server {

// The JSON object every API endpoint answers with. `data` is an object or a list; paged lists
// put their rows under `data.list`.
struct ReplyEnvelope {
    bool result = true;
    QString message;
    kit::Value data = kit::Value::dictionary();
    kit::Value echo;  // the request's `i`; absent when the request had none
    QString usercod;  // the session's new code; empty when the reply belongs to no session
    kit::Value beside = kit::Value::dictionary();  // further top-level keys (see ApiOutcome)

    kit::Value toValue() const;

    // What a request's `i` is echoed as: a number for an integer text (clients compare it as a
    // number), other texts as they came, nothing for anything else.
    static kit::Value echoOf(const kit::Value& params);
    // An echo that is certainly not the request's: for replies that must fail the echo check.
    static kit::Value otherEcho(const kit::Value& echo);
};

}  // namespace quvan::server
