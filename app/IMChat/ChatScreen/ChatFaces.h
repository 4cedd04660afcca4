#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The chat's emoji faces. A face travels inside a message's text as a four-character code that
// begins with "[" ("[微笑" ...); the face table maps each face key ("001" to "026", which also
// names the face's picture) to its code. The table comes from the resource "emojis.json"; the
// emoji board publishes it as the plain setting "FaceMap", where the bubbles look codes up.
namespace ChatFaces {

inline constexpr int kFaceCount = 26;
inline constexpr int kCodeLength = 4;
inline const QString kFaceMapKey = QStringLiteral("FaceMap");

// "%03d" of the face number: "001" .. "026".
QString faceKey(int number);
// The table of the resource, read once a run; an empty dictionary when it is missing or not a
// dictionary of texts.
kit::Value loadFaceTable();
// Writes the table under "FaceMap" (plain, not archived).
void publishFaceMap(const kit::Value& table);
// What "FaceMap" holds: a dictionary, or an empty one before any board was made.
kit::Value publishedFaceMap();
// Whether the face of `key` has a picture among the app's pictures.
bool hasFacePicture(const QString& key);
// The face key whose code is `segment` in `table` and whose picture exists, or an empty text.
QString faceKeyForCode(const kit::Value& table, const QString& segment);

// A face tapped: the text with the face's code after it (nothing added for a key the table lacks).
QString appendingFace(const QString& text, const kit::Value& table, int number);
// The delete key: removes a trailing face code whole (cut at the last "[" when the fourth
// character from the end is one), otherwise the last character.
QString deletingBackward(const QString& text);

}  // namespace ChatFaces
