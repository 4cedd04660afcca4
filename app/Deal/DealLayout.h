#pragma once

#include <QRectF>
#include <QString>

namespace kit {
class Button;
class Label;
class TextField;
class TextView;
class View;
}  // namespace kit

// The pieces the order and payment screens are laid out from: white blocks of caption and value
// rows on the grey page, a wide action button, tick buttons.
namespace DealLayout {

inline constexpr double kRowHeight = 40;
inline constexpr double kCaptionWidth = 90;
inline constexpr double kMargin = 10;
inline constexpr double kHeadingHeight = 30;  // a block's heading, its caption centred in it

// A white block `rows` rows high at `y`, as wide as `parent`.
kit::View* block(kit::View* parent, double y, int rows);
// A row of `block`: the caption on the left and the value label it answers (and the caption's
// label in `captionLabel` when given, for a page that changes it).
kit::Label* valueRow(kit::View* block, int row, const QString& caption, kit::Label** captionLabel = nullptr);
// A row with a text field instead of a value.
kit::TextField* fieldRow(kit::View* block, int row, const QString& caption, const QString& placeholder, int tag);
// A field `rows` rows high whose text wraps, so a long one shows whole (an address), its caption
// beside its first line.
kit::TextView* wrappingFieldRow(kit::View* block, int row, int rows, const QString& caption, const QString& placeholder,
                                int tag);
// A row with a choice button that shows the chosen title.
kit::Button* choiceRow(kit::View* block, int row, const QString& caption, const QString& title);
// The wide button of a screen's end (pay, submit), on the accent ground.
kit::Button* actionButton(kit::View* parent, double y, const QString& title);
// A tick (the payment kinds, the agreement): the box and its caption, "check_icon.png" when selected.
kit::Button* tickButton(kit::View* parent, const QRectF& frame, const QString& caption);
// The banner of an order held for payment at the sales office, across `parent` at `y` (120 points
// high): a message, a note under it, and the countdown "时 分 秒" whose three number labels go to
// `countdown`.
struct LockBanner {
    kit::Label* message = nullptr;
    kit::Label* note = nullptr;
};
struct CountdownLabels {
    kit::Label** hh;
    kit::Label** mm;
    kit::Label** ss;
};
LockBanner lockBanner(kit::View* parent, double y, const QString& message, const QString& note,
                      const CountdownLabels& countdown);
// The agreement line above a form's action button at `y` (30 points high): the tick "我已阅读并同意"
// and the link to the agreement titled `link`.
struct Agreement {
    kit::Button* tick = nullptr;
    kit::Button* link = nullptr;
};
Agreement agreement(kit::View* parent, double y, const QString& link);
// The heading of a block: a grey caption over it.
kit::Label* heading(kit::View* parent, double y, const QString& text);

}  // namespace DealLayout
