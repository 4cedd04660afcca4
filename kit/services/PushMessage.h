#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringView>

#include <optional>

// What the push channel's messages say, read apart from any socket so that the reading can be
// tested and fuzzed on its own. The WebSocket under the channel (Qt's) hands over each text
// message whole and as valid UTF-8; from there on the reading is ours.
namespace kit::pushmessage {

// A text message as the JSON object it must be, its texts' hidden characters written out
// (HiddenText::writeOut). Absent when it is not one (not JSON, nested too deeply, an array, a bare
// value), with why in `problem`.
Value readPayload(QStringView text, QString* problem = nullptr);

struct Route {
    enum class Kind {
        Notification,  // "aps" is a dictionary: for the application delegate
        Custom,  // no "aps": the app's own message, posted as a notification
        Dropped,  // "aps" is there but not a dictionary
    };
    Kind kind = Kind::Dropped;
    std::optional<int> badge;  // Notification: "aps"."badge" when it is a number
    QString problem;  // Dropped: why, for the log
};

// Where a payload (a JSON object) goes.
Route route(const Value& payload);

}  // namespace kit::pushmessage
