#include "User/QrCode/MaskLayerView.h"

#include "AppShell/Style/AppStyle.h"

#include <QPainter>
#include <QPainterPath>

MaskLayerView::MaskLayerView(const QRectF& frame) : kit::View(frame)
{
    setUserInteractionEnabled(false);
}

void MaskLayerView::setClearRect(const QRectF& rect)
{
    clearRect_ = rect;
    setNeedsDisplay();
}

void MaskLayerView::drawRect(QPainter& painter, const QRectF& rect)
{
    // The shade goes around the clear square rather than being cleared out of it afterwards: a
    // view shares the window's backing store, so clearing would erase the picture beneath too.
    QPainterPath shade;
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(rect);
    shade.addRect(clearRect_.intersected(rect));
    painter.fillPath(shade, AppStyle::Colour::scanMask);
}
