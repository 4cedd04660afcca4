#pragma once

#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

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
