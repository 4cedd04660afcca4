#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <array>

// The assistant thread's header while the buyer has no adviser: up to three advisers to choose
// from, each a picture over a name; a tap on a picture sends QVRouterEventSelectAdviser with the
// adviser's id up the responder chain.
class BAHeaderView : public kit::View {
    Q_OBJECT

public:
    static constexpr int kSlots = 3;
    static constexpr double kHeight = 150;

    explicit BAHeaderView(double width);

    // {myadviser: [{id, name, avatar}]}: the first three fill the slots, the others find none.
    void setModel(const kit::Value& model);
    const kit::Value& advisers() const { return advisers_; }
    void imgVTouched(int slot);

    // Outlets of the layout: slot i is picture 10 + i over name 20 + i.
    std::array<QPointer<kit::ImageView>, kSlots> headImgV;
    std::array<QPointer<kit::Label>, kSlots> nameLabel;
    QPointer<kit::View> bgView;

private:
    kit::Value advisers_ = kit::Value::array();
};

// The layout "BAHeaderView".
void buildBAHeaderView(BAHeaderView* view, double width);
