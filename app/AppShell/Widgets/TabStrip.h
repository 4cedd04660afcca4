#pragma once

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/TabStripModel.h"
#include "kit/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace kit {
class Button;
}

// A row of equal tabs with an underline under the chosen one: a tap on a tab chooses it (its
// title takes the chosen colour and the underline slides under it) and tells the owner. What is
// chosen and where the underline goes is TabStripModel's; how the strip looks is a named
// AppStyle::TabLook (the underline along the strip's foot, the tabs above it).
class TabStrip : public kit::View {
    Q_OBJECT

public:
    TabStrip(const QRectF& frame, const QStringList& titles, const AppStyle::TabLook& look);

    int count() const { return static_cast<int>(tabs_.size()); }
    kit::Button* tab(int index) const;
    kit::View* underline() const { return underline_; }
    const TabStripModel& model() const { return model_; }

    // Chooses a tab as a tap would, without telling the owner; one outside the tabs changes nothing.
    void choose(int index);
    // Has a tap on a tab choose it, then call `action` with its index (a tap on the chosen tab too),
    // for as long as `owner` lives.
    void onChoose(const QObject* owner, std::function<void(int)> action);

private:
    void showChosen();

    TabStripModel model_;
    std::vector<kit::Button*> tabs_;
    kit::View* underline_ = nullptr;
    QPointer<const QObject> owner_;
    std::function<void(int)> action_;
};
