/*
 * Builds labels and pictures for the unit-type strips and turns server paths into picture
 * addresses. showPicture() first asks whether the path has a text under the caller's rule, then
 * pictureAddress() checks it again without that rule; an empty answer from either leads to the
 * placeholder with an empty URL. Nothing is remembered between calls.
 */
#include "UnitTypeStrip.h"

#include "AppShell/CellText.h"
#include "AppShell/AppStyle.h"
#include "AppShell/GlobalMethods.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

namespace UnitTypeStrip {

QString pictureAddress(const kit::Value& path)
{
    if (CellText::isEmpty(path))
        return QString();
    return GlobalMethods::imageUrlString(CellText::changeString(path));
}

kit::Label* label(kit::View* parent, const QRectF& frame, double size, const QColor& colour, const QString& text)
{
    auto* view = new kit::Label(frame);
    view->setFont(kit::Font::system(size));
    view->setTextColor(colour);
    view->setBackgroundColor(AppStyle::Colour::clear);
    view->setText(text);
    parent->addSubview(view);
    return view;
}

kit::ImageView* picture(kit::View* parent, const QRectF& frame)
{
    auto* view = new kit::ImageView(frame);
    view->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    parent->addSubview(view);
    return view;
}

void showPicture(kit::ImageView* view, const kit::Value& path, const QString& placeholder, CellText::EmptyRule rule)
{
    if (!view)
        return;
    const QString text = CellText::changeString(path, QString(), QString(), rule);
    const QString address = text.isEmpty() ? QString() : pictureAddress(text);
    // Called for an empty address as well, so a reused view does not stay on its earlier picture.
    kit::setImageWithURL(view, address.isEmpty() ? QUrl() : QUrl(address), kit::Image::named(placeholder));
}

void setText(kit::Label* label, const QString& text)
{
    if (label)
        label->setText(text);
}

}  // namespace UnitTypeStrip
