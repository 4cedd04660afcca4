#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// The rows of my red packets: one card a red packet, with its time over it, its title, its amount
// and validity, and what its use state calls for: the state's word (RPGeneralCell), the exchange
// button of a cash red packet (RPUseCell), or why an application did not pass (RPNotPassCell).

// What a use row's answered exchange tells: the red packet, now under way.
class RedPacketUseDelegate {
public:
    virtual ~RedPacketUseDelegate() = default;
    virtual void applyUseRedPacket(const kit::Value& packet) = 0;
};

class RPCardCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit RPCardCell(const QString& identifier);
    // Fills the row from an owned red packet.
    virtual void initCellWithData(const kit::Value& data);
    // The red packet the row shows.
    const kit::Value& data() const { return data_; }
    void layoutSubviews() override;

    QPointer<kit::Label> labelTime;
    QPointer<kit::View> viewBack;
    QPointer<kit::Label> labelName;
    QPointer<kit::Label> labelMoney;
    QPointer<kit::Label> labelUnit;
    QPointer<kit::Label> labelValidDate;

private:
    kit::Value data_;
};

class RPGeneralCell : public RPCardCell {
    Q_OBJECT

public:
    static RPGeneralCell* loadFromNib();
    RPGeneralCell();
    void initCellWithData(const kit::Value& data) override;
    static double getCellHeightWithData(const kit::Value& data);

    QPointer<kit::Label> labelState;
};

class RPUseCell : public RPCardCell {
    Q_OBJECT

public:
    static inline const QString kAlertTitle = QStringLiteral("使用现金红包");
    static inline const QString kAlertMessage = QStringLiteral("使用红包的方式是将现金红包兑换成话费，您需要兑换吗？");

    static RPUseCell* loadFromNib();
    RPUseCell();
    void initCellWithData(const kit::Value& data) override;
    static double getCellHeightWithData(const kit::Value& data);

    void setDelegate(const std::weak_ptr<RedPacketUseDelegate>& delegate) { delegate_ = delegate; }
    const kit::Value& dataDic() const { return data(); }
    void useTouch(kit::Button* sender);
    void getExchangeMyRedPacketResult(const kit::Value& packet, bool status, const kit::Value& result);

    QPointer<kit::Label> labelDescribe;
    QPointer<kit::Button> btnUse;

private:
    void exchange();
    std::weak_ptr<RedPacketUseDelegate> delegate_;
};

class RPNotPassCell : public RPCardCell {
    Q_OBJECT

public:
    static RPNotPassCell* loadFromNib();
    RPNotPassCell();
    void initCellWithData(const kit::Value& data) override;
    static double getCellHeightWithData(const kit::Value& data);
    void layoutSubviews() override;

    QPointer<kit::Label> labelState;
    QPointer<kit::Label> labelPrice;
    QPointer<kit::View> reasonBox;
    QPointer<kit::Label> labelErrorDescribe;
};

void buildRPCardCell(RPCardCell* cell);
void buildRPGeneralCell(RPGeneralCell* cell);
void buildRPUseCell(RPUseCell* cell);
void buildRPNotPassCell(RPNotPassCell* cell);
