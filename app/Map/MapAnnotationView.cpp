/*
 * Passes the reuse identifier to the standard pin, then attaches the annotation, which may be
 * null; each callout action raises its own one-button alert and leaves the record untouched.
 */
#include "Map/MapAnnotationView.h"

#include "kit/ui/Alert.h"

MapAnnotationView::MapAnnotationView(const std::shared_ptr<kit::Annotation>& annotation, const QString& reuseIdentifier)
    : kit::PinAnnotationView(reuseIdentifier)
{
    setAnnotation(annotation);
}

void MapAnnotationView::leftBtnToDo()
{
    (new kit::Alert(QString(), QStringLiteral("左"), nullptr, QStringLiteral("ok")))->show();
}

void MapAnnotationView::rightBtnToDo()
{
    (new kit::Alert(QString(), QStringLiteral("右"), nullptr, QStringLiteral("ok")))->show();
}
