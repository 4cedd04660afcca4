#pragma once

#include "AppShell/Widgets/QVBaseTableViewCell.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The cells that draw red-packet messages, in the red-packet list and in the housekeeper feed's
// red-packet section. Each class's name is its reuse identifier; a cell is filled with setModel()
// and its height comes from getCellHeightWithModel() (RedPacketFeedModel measures it). Taps
// travel up the responder chain as router events with the model under "kMODELKEY".

// An activity block: its activities as rows of an inner table, three of them until the more
// button expands the block (which stays expanded: the flag lives in the message).
class HKRedPacketCell : public QVBaseTableViewCell, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("HKRedPacketCell");
    static HKRedPacketCell* loadFromNib();
    HKRedPacketCell();

    void setModel(const kit::Value& model) override;
    static double getCellHeightWithModel(const kit::Value& model);

    void moreBtnTouched(kit::Button* sender);
    void setMoreBtnHidden(bool hidden);
    void setTimeLabelHidden(bool hidden);

    const kit::Value& dataSource() const { return dataSource_; }
    bool expended() const { return expended_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void layoutSubviews() override;

    // Outlets of the layout.
    QPointer<kit::Label> timeLabel;
    QPointer<kit::View> card;
    QPointer<kit::TableView> myTableView;
    QPointer<kit::Button> moreBtn;

private:
    kit::Value dataSource_ = kit::Value::array();
    bool expended_ = false;
};

// What the notices share: the time over a card with the notice's caption and text, and the
// card's "查看详情" button, whose tap opens the red-packet list (in the housekeeper) or my red
// packets (in the list).
class RedPacketNoticeCell : public QVBaseTableViewCell {
    Q_OBJECT

public:
    explicit RedPacketNoticeCell(const QString& identifier);
    // Binds the card's button, once the layout has made it.
    void awakeFromNib() override;
    void bgBtnTouched(kit::Button* sender);

    QPointer<kit::Label> timeLabel;
    QPointer<kit::View> card;
    QPointer<kit::Label> descriptionLabel;
    QPointer<kit::Label> contentLabel;
    QPointer<kit::Button> bgBtn;

protected:
    void showNotice(const kit::Value& model, const QString& caption);
    // Lays out the time, the card and its caption and text, with `bodyHeight` points of the
    // cell's own under the text; answers where that body starts in the card.
    double layoutNotice(double bodyHeight);
};

// A usage notice: its caption and text.
class RedPacketTypeOneCell : public RedPacketNoticeCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("RedPacketTypeOneCell");
    static RedPacketTypeOneCell* loadFromNib();
    RedPacketTypeOneCell();

    void setModel(const kit::Value& model) override;
    static double getCellHeightWithModel(const kit::Value& model);
    void layoutSubviews() override;
};

// An application result, an expiry or a usage notice with the activity, its project and amount.
class RedPacketTypeTwoCell : public RedPacketNoticeCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("RedPacketTypeTwoCell");
    static RedPacketTypeTwoCell* loadFromNib();
    RedPacketTypeTwoCell();

    void setModel(const kit::Value& model) override;
    static double getCellHeightWithModel(const kit::Value& model);
    void layoutSubviews() override;

    QPointer<kit::View> activityBox;
    QPointer<kit::Label> titleLabel;
    QPointer<kit::Label> houseNameLabel;
    QPointer<kit::Label> priceLabel;
};

// What the housekeeper's red-packet section shows when it has nothing to show.
class RedPacketNoActivityCell : public QVBaseTableViewCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("RedPacketNoActivityCell");
    static RedPacketNoActivityCell* loadFromNib();
    RedPacketNoActivityCell();
    static double getCellHeightWithModel(const kit::Value& model = kit::Value());
};

// A red packet inside a block: its title and its one button, red while it can be pressed (a
// pressed row keeps it red) and grey after. The button sends the packet's router event.
class RedPacketChildCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit RedPacketChildCell(const QString& identifier);

    const kit::Value& model() const { return model_; }
    static double getCellHeightWithModel(const kit::Value& model);
    void operationBtnTouched(kit::Button* sender);
    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;

    QPointer<kit::Label> titleLabel;
    QPointer<kit::Button> operationBtn;

protected:
    // Binds the layout's button; once, after the layout is built.
    void bindButton();
    // Keeps `model`, shows its title and the button on or off.
    void showModel(const kit::Value& model, bool buttonOn);
    // The event the button sends.
    virtual QString buttonEvent() const = 0;

private:
    void updateButtonLook();
    kit::Value model_;
};

// A house red packet inside a block: title, project, amount and "申请" ("已申请" once applied).
class RedPacketChildOneCell : public RedPacketChildCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("RedPacketChildOneCell");
    static RedPacketChildOneCell* loadFromNib();
    RedPacketChildOneCell();

    void setModel(const kit::Value& model);
    void layoutSubviews() override;

    QPointer<kit::Label> houseNameLabel;
    QPointer<kit::Label> priceLabel;

protected:
    QString buttonEvent() const override;
};

// A cash red packet inside a block: title and "抢红包" (off once grabbed).
class RedPacketChildTwoCell : public RedPacketChildCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("RedPacketChildTwoCell");
    static RedPacketChildTwoCell* loadFromNib();
    RedPacketChildTwoCell();

    void setModel(const kit::Value& model);
    void layoutSubviews() override;

    QPointer<kit::Label> noteLabel;

protected:
    QString buttonEvent() const override;
};

// The cell that draws `message` (by its type), from the table's reuse pool or made anew, given the
// message: the one choice of every table that shows red-packet messages.
QVBaseTableViewCell* dequeueRedPacketMessageCell(kit::TableView& tableView, const kit::Value& message);

// Opens the screen a notice's tap leads to from the first screen above `cell`: the red-packet list
// when that is the housekeeper tab, my red packets otherwise.
void openFromNotice(kit::View* cell);

// The layouts.
void buildHKRedPacketCell(HKRedPacketCell* cell);
void buildRedPacketTypeOneCell(RedPacketTypeOneCell* cell);
void buildRedPacketTypeTwoCell(RedPacketTypeTwoCell* cell);
void buildRedPacketNoActivityCell(RedPacketNoActivityCell* cell);
void buildRedPacketChildOneCell(RedPacketChildOneCell* cell);
void buildRedPacketChildTwoCell(RedPacketChildTwoCell* cell);
