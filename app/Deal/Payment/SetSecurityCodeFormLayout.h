#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <QString>

// The pieces the pay password forms are laid out from: the page with its scroll area, white rows
// with a caption and a field on the page ground, the code row with its button and countdown, and
// the form's action button.
namespace SetSecurityCodeFormLayout {

inline constexpr double kRowHeight = 44;
inline constexpr double kCaptionWidth = 80;

// A form's page: the page ground, under the bar a scroll area, and in it the content view at
// `contentTop`, `contentHeight` high, which the scroll area's content reaches down to.
struct Page {
    kit::View* root;
    kit::ScrollView* scroll;
    kit::View* content;
};
Page page(double contentTop, double contentHeight);

// A white row across `parent` at `y` with a hairline under it and `caption` on its left.
kit::View* row(kit::View* parent, double y, const QString& caption);
// A field filling the row right of its caption (less `rightInset`): 15-point text, no
// correction or capitals, the clear button while editing, "Done" as return key.
kit::TextField* field(kit::View* row, const QString& placeholder, kit::KeyboardType keyboard, bool secure,
                      double rightInset = 0);
// A row at `y` whose field only shows a value (where a code goes): not editable, no clear button.
kit::TextField* shownRow(kit::View* parent, double y, const QString& caption, const QString& placeholder,
                         kit::KeyboardType keyboard);
// The code row "验证码" at `y`: a number field, the code button and its countdown label.
struct CodeRow {
    kit::TextField* field;
    kit::Button* button;
    kit::Label* countdown;
};
CodeRow codeRow(kit::View* parent, double y, const QString& placeholder);
// The code button at the right of a row ("获取验证码": rounded 4, a light grey hairline border), and
// the countdown label laid over its left part, hidden until a countdown runs.
kit::Button* codeButton(kit::View* row);
kit::Label* countdownLabel(kit::View* row, const kit::Button* button);
// The form's action, a red button across `parent` at `y`.
kit::Button* actionButton(kit::View* parent, double y, const QString& title);

}  // namespace SetSecurityCodeFormLayout
