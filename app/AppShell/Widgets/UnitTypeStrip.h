#pragma once

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Responder.h"
#include "kit/ui/ScrollView.h"

#include <QPointer>
#include <QString>

#include <functional>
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

// The strips of cards in a row (unit types, projects nearby, consultants). Each strip is built
// anew from its rows, and a card's button is tagged with the first tag plus the card's place, so
// that a tap finds its row by the tag.
//
// Puts `content` in the scroll view in place of the strip shown before (which goes whole, so no
// card of other rows stays behind to be tapped), sized to it; back at its start when `rewind`.
void replaceStrip(kit::ScrollView* scroll, QPointer<kit::View>& strip, kit::View* content, bool rewind);
// Whether a pressed card shows the clear glass over its picture.
enum class Pressed { Plain, Glass };
// A button over a card, tagged `tag`, that calls `tapped` with itself while `owner` lives.
kit::Button* cardButton(kit::View* card, const QRectF& frame, int tag, Pressed pressed, QObject* owner,
                        std::function<void(kit::Button*)> tapped);
// The row of `rows` a card's button stands for, or nothing when its tag is outside them.
std::optional<kit::Value> tappedRow(const kit::Value& rows, const kit::Button* sender, int firstTag);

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
