#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/MapView.h"

// The standard pin carrying the record of the marker it shows, copied there by the screen. Its
// two callout actions show an alert naming the side.
class MapAnnotationView : public kit::PinAnnotationView {
    Q_OBJECT

public:
    explicit MapAnnotationView(const std::shared_ptr<kit::Annotation>& annotation = nullptr,
                               const QString& reuseIdentifier = QString());

    kit::Value dataDic;

    void leftBtnToDo();
    void rightBtnToDo();
};
