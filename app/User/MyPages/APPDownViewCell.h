#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// Told which card's button was pressed (the button's tag).
class APPDownViewCellDelegate {
public:
    virtual ~APPDownViewCellDelegate() = default;
    virtual void selectRow(int tag) = 0;
};

// One recommended application: its icon, name, version, size and download count, and a button
// that opens its address.
class APPDownViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "APPDownCell"
    static constexpr double kRowHeight = 70;
    // A button's tag is its section plus this.
    static constexpr int kFirstTag = 10;

    // A cell from the layout "APPDownViewCell".
    static APPDownViewCell* loadFromNib();
    APPDownViewCell();

    // Shows `entry` {appico, name, size, version, number, url}; missing values and JSON nulls as
    // the empty text.
    void configure(const kit::Value& entry, int section);
    void installationBtnPressed(kit::Button* sender);

    // Not retained.
    std::weak_ptr<APPDownViewCellDelegate> delegate;

    // Outlets of the layout.
    QPointer<kit::ImageView> appico;
    QPointer<kit::Label> appName;
    QPointer<kit::Label> appType;
    QPointer<kit::Label> appSize;
    QPointer<kit::Label> appDownCount;
    QPointer<kit::Button> installationBtn;
};

// The layout "APPDownViewCell".
void buildAPPDownViewCell(APPDownViewCell* cell);
