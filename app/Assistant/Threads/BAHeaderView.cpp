/*
 * Fills the adviser header and reports which adviser was tapped. The constructor has the layout
 * create the slots, setModel() then keeps the list and shows as many slots as there are advisers,
 * and a tap looks the adviser up by slot in that same list.
 */
#include "Assistant/Threads/BAHeaderView.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/ui/ImageViewLoading.h"

#include <QUrl>

BAHeaderView::BAHeaderView(double width) : kit::View(QRectF(0, 0, width, kHeight))
{
    buildBAHeaderView(this, width);
}

void BAHeaderView::setModel(const kit::Value& model)
{
    setUserInteractionEnabled(true);
    const kit::Value advisers = model[QStringLiteral("myadviser")];
    advisers_ = advisers.isArray() ? advisers : kit::Value::array();
    // The avatar path is appended directly, so the root loses its last character: a root ending in
    // a slash and a path starting with one then join with a single slash.
    QString root = ApiServerRoot();
    root.chop(1);
    for (int i = 0; i < kSlots; ++i) {
        // With two advisers, slots 0 and 1 show and slot 2 is hidden, which also clears away a
        // slot filled by an earlier model.
        const bool shown = i < advisers_.count();
        if (headImgV[i])
            headImgV[i]->setHidden(!shown);
        if (nameLabel[i])
            nameLabel[i]->setHidden(!shown);
        if (!shown)
            continue;
        const kit::Value adviser = advisers_.at(i);
        if (headImgV[i]) {
            // A JSON null picture is an empty path: the placeholder stays.
            kit::setImageWithURL(headImgV[i], QUrl(root + CellText::changeString(adviser[QStringLiteral("avatar")])),
                                 kit::Image::named(QStringLiteral("my_head_img")), kit::ImageLoader::RetryFailed);
        }
        if (nameLabel[i])
            nameLabel[i]->setText(CellText::changeString(adviser[QStringLiteral("name")]));
    }
}

void BAHeaderView::imgVTouched(int slot)
{
    // A slot without an adviser has no id to send.
    if (slot >= advisers_.count())
        return;
    routerEventWithName(
        QVRouterEvent::SelectAdviser,
        kit::Value::dictionary({{QVRouterEvent::kMODELKEY, advisers_.at(slot)[QStringLiteral("id")].integerValue()}}));
}
