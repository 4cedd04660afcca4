#pragma once

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Responder.h"

#include <QString>

#include <optional>

// What the unit-type page's strips of cards share.
namespace UnitTypeStrip {

// A server picture's address: the server root followed by the path, a "/" put in front of a
// path without one. Empty for a path that counts as empty.
QString pictureAddress(const kit::Value& path);

// The pieces of the unit-type rows (their labels come from AppStyle::label): a picture filling its
// frame, a server picture (or the placeholder alone for an empty path, which also stops the load a
// reused row may still have under way) and a label's text.
kit::ImageView* picture(kit::View* parent, const QRectF& frame);
void showPicture(kit::ImageView* view, const kit::Value& path, const QString& placeholder, CellText::EmptyRule rule);
void setText(kit::Label* label, const QString& text);
// A card's server picture through the app's picture sizes (`size`, with `placeholder` while it
// loads), or the large placeholder alone for a path that counts as empty.
void showCardPicture(kit::ImageView* view, const kit::Value& path, qint32 size, const QString& placeholder);

// The strips of cards in a row are TileStrip (AppShell/Widgets).

// The nearest responder of type T from `start` upward (start included), or null.
template <class T>
T* nearest(kit::Responder* start)
{
    for (kit::Responder* responder = start; responder; responder = responder->nextResponder())
        if (auto* found = dynamic_cast<T*>(responder))
            return found;
    return nullptr;
}

}  // namespace UnitTypeStrip
