/*
 * Turns server values into addresses, pictures and label texts for the unit-type cards. Both
 * picture functions go through pictureAddress and fall back to a local image when it gives
 * nothing.
 */
#include "AppShell/Widgets/UnitTypeStrip.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

namespace UnitTypeStrip {

QString pictureAddress(const kit::Value& path)
{
    if (CellText::isEmpty(path))
        return QString();
    return GlobalMethods::imageUrlString(CellText::changeString(path));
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
    // The caller's rule decides which values become an empty text; pictureAddress then applies its
    // own check to what is left.
    const QString text = CellText::changeString(path, QString(), QString(), rule);
    const QString address = text.isEmpty() ? QString() : pictureAddress(text);
    // Called even without an address: the empty QUrl leaves the placeholder showing.
    kit::setImageWithURL(view, address.isEmpty() ? QUrl() : QUrl(address), kit::Image::named(placeholder));
}

void showCardPicture(kit::ImageView* view, const kit::Value& path, qint32 size, const QString& placeholder)
{
    // `placeholder` serves only while an address loads; a path without one gets the fixed large
    // picture instead.
    const QString address = pictureAddress(path);
    if (!address.isEmpty())
        QuvanExtentionImgV::qv_setImgVWithUrlStr(view, address, size, 1, placeholder);
    else
        view->setImage(kit::Image::named(QStringLiteral("default_img_640x320")));
}

void setText(kit::Label* label, const QString& text)
{
    // A null label is skipped, as a null view is in showPicture.
    if (label)
        label->setText(text);
}

}  // namespace UnitTypeStrip
