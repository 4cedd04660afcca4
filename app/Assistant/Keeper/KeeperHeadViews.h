#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <functional>
#include <memory>

// The section headers of the housekeeper feed that carry no server data: a left box with the
// section's mark and title, and, for the delegation and the assistant, an unread count on a red
// ground that the housekeeper fills or hides. The red-packet header is the red packets' own.

class SearchHouseDelegationHeadView;

// What the delegation header asks of the housekeeper (held weakly).
class SearchHouseDelegationHeadViewDelegate {
public:
    virtual ~SearchHouseDelegationHeadViewDelegate() = default;
    virtual void addSearchHouse(kit::Button* button) = 0;
    virtual void skipSearchHouse(SearchHouseDelegationHeadView* header) = 0;
};

// The box, title and count every header has.
class KeeperHeadView : public kit::View {
    Q_OBJECT

public:
    static constexpr double kCountSize = 18;

    KeeperHeadView(double height, const QString& mark, const QString& title, const QString& subtitle);

    QPointer<kit::View> view_leftView;
    QPointer<kit::Label> label_count;  // none on the bus and house-test headers
    QPointer<kit::Label> label_title;
    QPointer<kit::Button> btn_whole;  // the header's own tap (under the other buttons)
};

class SearchHouseDelegationHeadView : public KeeperHeadView {
    Q_OBJECT

public:
    static constexpr double kHeight = 60;

    SearchHouseDelegationHeadView();

    void setDelegate(const std::weak_ptr<SearchHouseDelegationHeadViewDelegate>& delegate) { delegate_ = delegate; }
    void addSearchHouseDelegation(kit::Button* button);
    void skipSearchHouseDelegation();

    QPointer<kit::Button> btn_add;

private:
    std::weak_ptr<SearchHouseDelegationHeadViewDelegate> delegate_;
};

class BuyHouseAssistantHeadView : public KeeperHeadView {
    Q_OBJECT

public:
    static constexpr double kHeight = 58;

    BuyHouseAssistantHeadView();

    std::function<void()> assistantTouchedBlock;
    void houseAssistantTouched();
};

class LookHouseCarHeadView : public KeeperHeadView {
    Q_OBJECT

public:
    static constexpr double kHeight = 58;
    LookHouseCarHeadView();
};

class HouseTestHeadView : public KeeperHeadView {
    Q_OBJECT

public:
    static constexpr double kHeight = 58;
    HouseTestHeadView();
};

// The layout "KeeperHeadView": the grey strip, the white box with mark, title and subtitle, the
// count on the right and a button over the whole box.
void buildKeeperHeadView(KeeperHeadView* header, double height, const QString& mark, const QString& title,
                         const QString& subtitle);
// The delegation header's add button, left of its count.
kit::Button* buildKeeperAddButton(KeeperHeadView* header);
