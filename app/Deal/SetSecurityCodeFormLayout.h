#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <QString>

// The pieces the pay password forms are laid out from: white rows with a caption and a field on
// the page ground, the code button with its countdown, and the form's action button.
namespace SetSecurityCodeFormLayout {

inline constexpr double kRowHeight = 44;
inline constexpr double kCaptionWidth = 80;

// A white row across `parent` at `y` with a hairline under it and `caption` on its left.
kit::View* row(kit::View* parent, double y, const QString& caption);
// A field filling the row right of its caption (less `rightInset`): 15-point text, no
// correction or capitals, the clear button while editing, "Done" as return key.
kit::TextField* field(kit::View* row, const QString& placeholder, kit::KeyboardType keyboard, bool secure,
                      double rightInset = 0);
// The code button at the right of a row ("获取验证码": rounded 4, a light grey hairline border), and
// the countdown label laid over its left part, hidden until a countdown runs.
kit::Button* codeButton(kit::View* row);
kit::Label* countdownLabel(kit::View* row, const kit::Button* button);
// The form's action, a red button across `parent` at `y`.
kit::Button* actionButton(kit::View* parent, double y, const QString& title);

}  // namespace SetSecurityCodeFormLayout
