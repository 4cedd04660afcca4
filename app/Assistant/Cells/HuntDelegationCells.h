#pragma once

#include "Assistant/Cells/HABubbleV.h"
#include "Assistant/Cells/HDGridView.h"
#include "Assistant/Cells/HDProgressV.h"
#include "Assistant/Cells/HundReportSendView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The messages of a house-hunting delegation, one cell class per stage: received (type 1), report
// being written (type 2), report sent with its projects (type 3). Each shows the stage on a
// three-step bar and sends its taps up the responder chain; its row height comes from
// HuntDelegationModel::heightForModel before the cell exists.
class HuntDelegationCell : public kit::TableViewCell {
    Q_OBJECT

public:
    // The delegation list hides the top button (set before setModel); the feed shows it.
    void setHiddenTopBtn(bool hidden) { hiddenTopBtn_ = hidden; }
    bool hiddenTopBtn() const { return hiddenTopBtn_; }
    virtual void setModel(const kit::Value& message) = 0;
    // The message shown; the cell never changes it.
    const kit::Value& modelDic() const { return modelDic_; }
    int type() const { return type_; }

    void topBtnTouched(kit::Button* sender);
    void headBtnTouched();

    // Outlets of the layout.
    QPointer<kit::Label> timeLabel;
    QPointer<kit::View> bgView;
    QPointer<kit::View> bottomLineV;
    QPointer<kit::View> topLineV;
    QPointer<kit::Button> topBtn;
    QPointer<kit::Label> titleLabel;
    QPointer<kit::ImageView> headImgV;
    QPointer<kit::Label> nameLabel;
    // Made in code once, kept for the cell's life.
    QPointer<HABubbleV> bubbleV;
    QPointer<kit::View> separatorLineV;
    QPointer<HDProgressV> progressV;
    // Made anew for every message.
    QPointer<HDGridView> gridView;
    QPointer<ProgressCell> needsBox;
    QPointer<HundReportSendView> reportView;

protected:
    HuntDelegationCell(int type, const QString& reuseIdentifier);
    // The row height of `message` shown as a message of `type`.
    static double heightAs(int type, const kit::Value& message);
    // What every stage does first: the top button, the message kept, its time.
    void beginModel(const kit::Value& message);
    void showAdviser();
    // The greeting bubble and the line under it; answers the line's bottom.
    double showGreeting();
    // The tags from `top` and the other needs under them.
    void rebuildTagsAndNeeds(double top);

private:
    int type_;
    kit::Value modelDic_;
    bool hiddenTopBtn_ = false;
};

class HuntDelegSuccessCell : public HuntDelegationCell {
    Q_OBJECT

public:
    static constexpr int kType = 1;
    static const QString kReuseIdentifier;
    static HuntDelegSuccessCell* loadFromNib();
    explicit HuntDelegSuccessCell(const QString& reuseIdentifier = kReuseIdentifier);
    static double heightForModel(const kit::Value& message);
    void setModel(const kit::Value& message) override;
};

class HuntReportCell : public HuntDelegationCell {
    Q_OBJECT

public:
    static constexpr int kType = 2;
    static const QString kReuseIdentifier;
    static HuntReportCell* loadFromNib();
    explicit HuntReportCell(const QString& reuseIdentifier = kReuseIdentifier);
    static double heightForModel(const kit::Value& message);
    static QString getExplainModelStrWithName(const kit::Value& name);
    void setModel(const kit::Value& message) override;
};

class HuntReportSendCell : public HuntDelegationCell {
    Q_OBJECT

public:
    static constexpr int kType = 3;
    static const QString kReuseIdentifier;
    static HuntReportSendCell* loadFromNib();
    explicit HuntReportSendCell(const QString& reuseIdentifier = kReuseIdentifier);
    static double heightForModel(const kit::Value& message);
    static QString getExplainModelStrWithName(const kit::Value& name);
    void setModel(const kit::Value& message) override;
};

// The layouts "HuntDelegSuccessCell", "HuntReportCell" and "HuntReportSendCell": the time pill,
// the card with its header, the line and the progress bar at its foot.
void buildHuntDelegationCell(HuntDelegationCell* cell);
