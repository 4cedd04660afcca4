#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

class PrizeShareCell;

// Told when a prize-share row's share button is pressed.
class PrizeShareCellDelegate {
public:
    virtual ~PrizeShareCellDelegate() = default;
    virtual void prizeShareCellShare(PrizeShareCell* cell, kit::Button* sender) = 0;
};

// A prize-share row: the project's picture and name, the prize, how often the share was viewed,
// and a share button (tagged by its list). The prize shares (Wallet) and my shares (User) list it.
class PrizeShareCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 113;

    static PrizeShareCell* loadFromNib(const QString& reuseIdentifier);
    explicit PrizeShareCell(const QString& reuseIdentifier);

    void setDelegate(const std::weak_ptr<PrizeShareCellDelegate>& delegate) { delegate_ = delegate; }
    // Shows a prize-share activity: its title, prize, view count and picture (`placeholder`
    // while it loads, and for an activity without one).
    void showActivity(const kit::Value& item, const QString& placeholder);
    void shareAction(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::Button> shareBtn;
    QPointer<kit::Label> buildingName;
    QPointer<kit::Label> Prize;
    QPointer<kit::Label> looknumlabel;
    QPointer<kit::ImageView> buildingImage;

private:
    std::weak_ptr<PrizeShareCellDelegate> delegate_;
};

// The layout "PrizeShareCell".
void buildPrizeShareCell(PrizeShareCell* cell);
