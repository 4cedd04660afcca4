#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/IndexPath.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// An entry row of the my tab: the icon and title of its section in the cell's own image view
// and text label, with an arrow.
class MyItemTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MyItem_identifier"

    // A cell from the layout "MyItemTableViewCell".
    static MyItemTableViewCell* loadFromNib();
    MyItemTableViewCell();

    // Shows the entry of `indexPath`'s section in the tab's rows for a signed-in or signed-out user.
    void initViewWithIndexPath(const kit::IndexPath& indexPath, bool signedIn);

    // Outlets of the layout; the name and picture outlets stay hidden.
    QPointer<kit::Label> label_name;
    QPointer<kit::ImageView> imgView_head;
    QPointer<kit::ImageView> imgView_arrow;
};

// The layout "MyItemTableViewCell".
void buildMyItemTableViewCell(MyItemTableViewCell* cell);
