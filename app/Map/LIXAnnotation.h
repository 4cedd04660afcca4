#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/MapView.h"

// A point annotation that carries the record it stands for and a number of the screen's own.
class LIXAnnotation : public kit::PointAnnotation {
public:
    kit::Value dataDic;
    qint64 tag = 0;
};
