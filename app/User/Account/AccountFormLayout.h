#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

#include <QRectF>
#include <QString>

// The pieces the account forms (sign-in, registration, recovery, change) are laid out from, so
// the four look alike: a white framed box of 44-point rows with lines between them, text fields
// in it, a get-code button and the red action button.
namespace AccountFormLayout {

inline constexpr double kMargin = 15;
inline constexpr double kRowHeight = 44;
inline constexpr double kCodeButtonWidth = 100;

// A white box with rounded corners and a hairline frame, `rows` rows high (lines included).
kit::View* framedBox(kit::View* parent, double y, double width, int rows);
// The line under row `row` of a framed box.
kit::View* rowLine(kit::View* box, int row);
// The top of row `row` of a framed box.
double rowTop(int row);
// A text field in a row: system 15, clear button while editing, return key "Done".
kit::TextField* field(kit::View* parent, const QRectF& frame, const QString& placeholder, int tag,
                      kit::KeyboardType keyboard = kit::KeyboardType::Default, bool secure = false);
// The get-code button at the right end of row `row`.
kit::Button* codeButton(kit::View* box, int row);
// The form's red button, full width.
kit::Button* actionButton(kit::View* parent, double y, double width, const QString& title);

// A form that fits the page (the recovery, the change): on the grey ground, a framed box of
// `rows` rows 20 points under the bar and the action button `title` 30 points under the box. Sets
// the screen's view; the caller fills the rows.
struct PageForm {
    kit::View* box = nullptr;
    kit::Button* action = nullptr;
};
PageForm pageForm(kit::ViewController* screen, int rows, const QString& title);

}  // namespace AccountFormLayout
