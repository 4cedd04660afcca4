#pragma once

#include "Assistant/Cells/HABubbleV.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The assistant's messages in the threads and the housekeeper feed: a project message (types 2 to
// 5 and 10), an analyst's note over a chain of news (6) or over one news picture (7), and, in the
// feed, a question or answer (8, 9). Each shows its time, the sender's picture and name and a card
// (tagged 100; the view tagged 200 is a marker the feed shows and the threads hide), and sends
// every tap up the responder chain. Row heights come from AssistantMessageModel.
class AssistantMessageCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr int kCardTag = 100;
    static constexpr int kMarkerTag = 200;

    virtual void setModel(const kit::Value& message) = 0;
    const kit::Value& model() const { return model_; }

    // The sender's picture: the adviser's page, unless the sender is the default assistant.
    virtual void headImgTouched();
    // The card's ground: the assistant thread.
    void bgBtnTouched();

    // Outlets of the layout.
    QPointer<kit::Label> timeLabel;
    QPointer<kit::ImageView> headImgV;
    QPointer<kit::Label> nameLabel;
    QPointer<kit::View> cardV;
    QPointer<kit::View> markerV;
    QPointer<kit::Button> bgBtn;

protected:
    explicit AssistantMessageCell(const QString& reuseIdentifier);
    // The time, the picture and the adviser's name of `message`, kept as the model.
    void showHead(const kit::Value& message);
    // A card's part placed from `top` (the card's coordinates), `height` high, as wide as the card
    // less its insets.
    QRectF cardPart(double top, double height) const;

    kit::Value model_;
};

// The project row inside a project message (77 high).
class BARecomHouseCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BARecomHouseCell* loadFromNib();
    BARecomHouseCell();
    void setModel(const kit::Value& project);
    const QString& pictureAddress() const { return pictureAddress_; }

    QPointer<kit::ImageView> imgV;
    QPointer<kit::Label> nameLabel;
    QPointer<kit::Label> addressLabel;
    QPointer<kit::Label> priceLabel;
    QPointer<kit::View> seperateLineV;

private:
    QString pictureAddress_;
};

// A news row inside an analyst's note (70 high).
class BANewsCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BANewsCell* loadFromNib();
    BANewsCell();
    void setModel(const kit::Value& item);

    QPointer<kit::ImageView> imgV;
    QPointer<kit::Label> newsTitleLabel;
    QPointer<kit::View> seperateLineV;
};

class BuyAssistantTypeOneCell : public AssistantMessageCell,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BuyAssistantTypeOneCell* loadFromNib();
    BuyAssistantTypeOneCell();
    static double getCellHeightWithModel(const kit::Value& message);
    void setModel(const kit::Value& message) override;
    void detailBtnTouched();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    QPointer<kit::Label> detailLabel;
    QPointer<kit::Button> detailBtn;
    QPointer<kit::TableView> cellTableView;

private:
    kit::Value dataSource_ = kit::Value::array();
};

class BuyAssistantTypeTwoCell : public AssistantMessageCell,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BuyAssistantTypeTwoCell* loadFromNib();
    BuyAssistantTypeTwoCell();
    static double getCellHeightWithModel(const kit::Value& message);
    void setModel(const kit::Value& message) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    QPointer<HABubbleV> bubbleV;
    QPointer<kit::TableView> cellTableView;

private:
    kit::Value dataSource_ = kit::Value::array();
};

class BuyAssistantTypeThreeCell : public AssistantMessageCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BuyAssistantTypeThreeCell* loadFromNib();
    BuyAssistantTypeThreeCell();
    static double getCellHeightWithModel(const kit::Value& message);
    void setModel(const kit::Value& message) override;
    // The news picture: the last news item, when there is one.
    void detailImgTouched();
    const QString& pictureAddress() const { return pictureAddress_; }

    QPointer<HABubbleV> bubbleV;
    QPointer<kit::Label> detailLabel;
    QPointer<kit::ImageView> detailImgV;

private:
    kit::Value lastItem_;
    QString pictureAddress_;
};

// A question (8) or an answer (9) in the housekeeper feed.
class BASendReceiveCell : public AssistantMessageCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BASendReceiveCell* loadFromNib();
    BASendReceiveCell();
    static double getCellHeightWithModel(const kit::Value& message);
    void setModel(const kit::Value& message) override;
    // The user's own question opens nothing.
    void headImgTouched() override;

    QPointer<HABubbleV> bubbleV;
};

// The layouts: the message head and card every message cell has, then each one's parts.
void buildAssistantMessageCell(AssistantMessageCell* cell);
void buildBuyAssistantTypeOneCell(BuyAssistantTypeOneCell* cell);
void buildBuyAssistantTypeTwoCell(BuyAssistantTypeTwoCell* cell);
void buildBuyAssistantTypeThreeCell(BuyAssistantTypeThreeCell* cell);
void buildBASendReceiveCell(BASendReceiveCell* cell);
void buildBARecomHouseCell(BARecomHouseCell* cell);
void buildBANewsCell(BANewsCell* cell);
// An inner table of a message cell: not scrolling, no separators, the cell its data source.
kit::TableView* makeInnerTable(kit::View* parent, const QRectF& frame);
