#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A settings row: its text, the arrow, and for two rows a value at the right (the service
// number, the invitation code); the sign-out row shows a centred title instead. It clips to its
// bounds, so a row of height 0 shows nothing.
class SetTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "set_identifier"
    // The switch row's own identifier, so that its switch never travels to another row.
    static const QString kSwitchReuseIdentifier;
    static constexpr double kInvitationCodeX = 100;

    // A cell from the layout "SetTableViewCell".
    static SetTableViewCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit SetTableViewCell(const QString& reuseIdentifier);

    // Shows the row of `indexPath` for the stored account.
    void initViewWithIndexPath(const kit::IndexPath& indexPath);

    // Outlets of the layout.
    QPointer<kit::Label> label_title;
    QPointer<kit::ImageView> imgView_right_arrow;
    QPointer<kit::Label> label_tel_number;

private:
    QRectF telNumberFrame_;  // the value label's frame in the layout
};

// The layout "SetTableViewCell"; the value label holds the customer-service number.
void buildSetTableViewCell(SetTableViewCell* cell);
