#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The my tab's first row: the user's picture and nickname with an arrow to the profile while
// signed in, the sign-in and register buttons while signed out.
class MyHeadTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MyHead_identifier"
    static constexpr double kRowHeight = 85;

    // A cell from the layout "MyHeadTableViewCell".
    static MyHeadTableViewCell* loadFromNib();
    MyHeadTableViewCell();

    // Fills the row for the stored account (signed in) or for nobody.
    void initCellView(bool signedIn);
    // The buttons push the sign-in or registration screen on the my tab's stack.
    void loginAction();
    void registerAction();

    // Outlets of the layout.
    QPointer<kit::ImageView> imgView_right_arrow;
    QPointer<kit::Label> label_name;
    QPointer<kit::ImageView> imgView_head;
    QPointer<kit::Button> btn_login;
    QPointer<kit::Button> btn_register;
};

// The layout "MyHeadTableViewCell".
void buildMyHeadTableViewCell(MyHeadTableViewCell* cell);
