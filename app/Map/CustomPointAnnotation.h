#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/MapView.h"

// A point annotation with the screen's own marker kind, number and the record it stands for.
class CustomPointAnnotation : public kit::PointAnnotation {
public:
    qint32 pinType = 0;
    qint32 tag = 0;
    kit::Value objectDic;
};
