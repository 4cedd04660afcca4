#include "PagedListTable.h"

#include "AppShell/Style/AppStyle.h"

kit::Label* makeListHeading(double width, const QString& text)
{
    auto* label = new kit::Label(QRectF(0, 0, width, 30));
    label->setText(text);
    label->setBackgroundColor(AppStyle::Colour::footer);
    label->setFont(AppStyle::Font::body());
    label->setTextColor(AppStyle::Colour::muted);
    return label;
}
