#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/MapView.h"

#include <QString>

// A point annotation with a number, a text of its own and the record it stands for. The text is
// a value: a later change of the caller's text leaves it as it was set.
class MapPointAnnotion : public kit::PointAnnotation {
public:
    qint32 tag = 0;
    QString description;
    kit::Value dataDic;
};
