/*
 * Lays tiles out side by side in one content view and turns a tapped button's tag back into a row.
 * fill keeps the rows that tapped later reads, so tags and rows must come from the same fill.
 * onTap may be called before or after fill, since the action is looked up at tap time.
 */
#include "AppShell/Widgets/TileStrip.h"

#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"

#include <algorithm>

TileStrip::TileStrip(const QRectF& frame, const Tiles& tiles) : kit::ScrollView(frame), look_(tiles)
{
    showsHorizontalScrollIndicator = false;
    setAutoresizingMask(kit::View::FlexibleWidth);
}

void TileStrip::fill(const kit::Value& rows,
                     const std::function<void(kit::View* tile, const kit::Value& row)>& fillTile)
{
    rows_ = rows.isArray() ? rows : kit::Value::array();
    const auto n = static_cast<double>(rows_.count());
    const QSizeF tile = look_.tile;
    // n tiles have n - 1 gaps: 3 tiles of 100 with a gap of 10 give 320. With no rows the sum is
    // minus one gap, so it is held at 0.
    auto* content = new kit::View(QRectF(0, 0, std::max(0.0, n * tile.width() + (n - 1) * look_.gap), tile.height()));
    const QSizeF buttonSize = look_.button.isEmpty() ? tile : look_.button;
    for (qsizetype i = 0; i < rows_.count(); ++i) {
        auto* view =
            new kit::View(QRectF(static_cast<double>(i) * (tile.width() + look_.gap), 0, tile.width(), tile.height()));
        // Runs before the button is added, so the button lies over whatever the callback puts on
        // the tile.
        fillTile(view, rows_.at(i));
        auto* button = new kit::Button(QRectF(QPointF(0, 0), buttonSize));
        if (look_.glass) {
            button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_clear_p.png")), kit::Control::Highlighted);
            button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_clear_p.png")), kit::Control::Selected);
        }
        button->setTag(look_.firstTag + static_cast<int>(i));
        kit::onTap(button, this, &TileStrip::tapped);
        view->addSubview(button);
        content->addSubview(view);
    }
    if (content_) {
        content_->removeFromSuperview();
        // Deletion waits for the event loop, so a fill started by a tap on an old tile does not
        // destroy the button still handling it.
        content_->deleteLater();
    }
    content_ = content;
    setContentSize(content->frame().size());
    if (look_.rewind)
        setContentOffset(QPointF(0, 0));
    addSubview(content);
}

void TileStrip::onTap(const QObject* owner, std::function<void(const kit::Value& row)> action)
{
    owner_ = owner;
    action_ = std::move(action);
}

void TileStrip::tapped(kit::Button* button)
{
    const qsizetype index = button->tag() - look_.firstTag;
    // owner_ becomes null when the owner is destroyed, which turns later taps into nothing.
    if (index < 0 || index >= rows_.count() || !owner_ || !action_)
        return;
    action_(rows_.at(index));
}
