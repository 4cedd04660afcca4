#pragma once

#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// The start of both of the wish form's place rows: the tick at the left (its chosen picture when
// selected; the row, not the tick, takes the tap) and the row's title beside it. Answers the tick.
kit::Button* addPlaceRowTick(kit::View* contentView, const QString& title);

// The wish form's located-place row: its tick, the address (or "定位中..."), and a spinner while
// locating that gives way to the refresh button.
class LocationCell : public kit::TableViewCell {
    Q_OBJECT

public:
    LocationCell();
    // YES: the spinner stops and the refresh button shows; NO: the other way round.
    void refreshFinishWithFlag(bool finished);

    kit::Button* btn_select = nullptr;
    kit::ActivityIndicator* activityIndicator = nullptr;
    kit::Button* btn_refresh = nullptr;
    kit::Label* label_add = nullptr;
};
