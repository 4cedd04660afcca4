/*
 * Builds a button for each title and keeps the buttons and the sliding underline in step with a
 * TabStripModel. A tap goes through choose(), which asks the model and redraws only if the choice
 * changed, and then calls the owner's action.
 */
#include "AppShell/Widgets/TabStrip.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Button.h"
#include "kit/ui/Tap.h"

#include <algorithm>

namespace {

constexpr double kSlideSeconds = 0.2;

// The underline along the foot of a strip `height` high.
TabStripModel::Underline underlineAt(double height, const AppStyle::TabLook& look)
{
    return {.top = height - look.underlineHeight, .height = look.underlineHeight, .widths = look.underlineWidths};
}

}  // namespace

TabStrip::TabStrip(const QRectF& frame, const QStringList& titles, const AppStyle::TabLook& look)
    : kit::View(frame), model_(static_cast<int>(titles.size()), frame.width(), underlineAt(frame.height(), look))
{
    const TabStripModel::Underline line = underlineAt(frame.height(), look);
    // For a strip 44 high with an underline of 2 and a gap of 4, the line starts at 42 and the
    // tabs are 38 high; a very low strip gets tabs of height 0.
    const double tabHeight = std::max(0.0, line.top - look.underlineGap);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new kit::Button(model_.tabFrame(i, tabHeight));
        AppStyle::buttonTitle(button, look.font, look.title);
        button->setTitle(titles[i]);
        button->setTitleColor(look.chosenTitle, kit::Control::Selected);
        if (look.tabGround.isValid())
            button->setBackgroundColor(look.tabGround);
        // Choosing comes first, so the action finds the new choice in model(). The QPointer turns
        // null when the owner is destroyed, which stops the calls.
        kit::onTap(button, this, [this, i] {
            choose(i);
            if (owner_ && action_)
                action_(i);
        });
        addSubview(button);
        tabs_.push_back(button);
    }
    // Added before the underline, which therefore slides over it. An invalid colour means no base
    // line.
    if (look.baseLine.isValid()) {
        auto* base = new kit::View(QRectF(0, line.top, frame.width(), line.height));
        base->setBackgroundColor(look.baseLine);
        addSubview(base);
    }
    underline_ = new kit::View(QRectF());
    underline_->setBackgroundColor(look.underline);
    // Where it lies over a tab's foot, a tap there is the tab's.
    underline_->setUserInteractionEnabled(false);
    addSubview(underline_);
}

kit::Button* TabStrip::tab(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)] : nullptr;
}

void TabStrip::choose(int index)
{
    if (!model_.choose(index))
        return;
    showChosen();
}

void TabStrip::showChosen()
{
    for (int i = 0; i < count(); ++i)
        tabs_[static_cast<size_t>(i)]->setSelected(model_.isChosen(i));
    const QRectF target = model_.underlineFrame();
    kit::View* line = underline_;
    kit::animate(kSlideSeconds, [line, target] { line->setFrame(target); });
}

// Holds one owner and one action; a second call replaces both.
void TabStrip::onChoose(const QObject* owner, std::function<void(int)> action)
{
    owner_ = owner;
    action_ = std::move(action);
}
