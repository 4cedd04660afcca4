#pragma once

#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <QString>

// The search box of the app: a white field with a thin grey border and an icon on its left. The
// project lists and the search page put it in their navigation bar in a rounded holder view; the
// home tab's bar and the city page place the field themselves.
struct SearchBoxLook {
    QRectF holderFrame;  // the title view
    QRectF fieldFrame;  // the field, in the holder
    QString placeholder;
    QString icon;  // image name
    QSizeF leftViewSize{20, 20};
    QRectF iconFrame{5, 3, 13, 13};
    double cornerRadius = 4;
};

// How much narrower than the screen the box is beside a back button: the bar centres the box,
// which clears the button only this narrow.
inline constexpr double kSearchBoxInset = 70;

// The holder view with the field in it; `field` receives the field. The screen is the delegate.
kit::View* makeSearchBoxTitleView(const SearchBoxLook& look, kit::TextFieldDelegate* delegate, kit::TextField** field);
// The field alone, at the look's field frame.
kit::TextField* makeSearchField(const SearchBoxLook& look, kit::TextFieldDelegate* delegate);
