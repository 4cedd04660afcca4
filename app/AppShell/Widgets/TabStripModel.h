#pragma once

#include <QRectF>

#include <optional>
#include <vector>

// Which tab of a row of equal tabs is chosen, and where the underline under it lies. The tabs share
// the row's width evenly, in the order they show; none is chosen until one is.
class TabStripModel {
public:
    // Where the underline runs, from the row's top, and how wide it is under each tab in turn
    // (centred under it; past the list, or at 0, as wide as the tab).
    struct Underline {
        double top = 0;
        double height = 2;
        std::vector<double> widths;
    };

    TabStripModel(int count, double width, Underline underline);

    int count() const { return count_; }
    double tabWidth() const { return count_ > 0 ? width_ / count_ : 0; }
    std::optional<int> chosen() const { return chosen_; }
    bool isChosen(int index) const { return chosen_ == index; }

    // Chooses the tab at `index`; one outside the tabs leaves the choice as it was. True when the
    // choice changed.
    bool choose(int index);

    // A tab's frame in the row, `height` high.
    QRectF tabFrame(int index, double height) const;
    // The underline under the chosen tab; empty while none is chosen.
    QRectF underlineFrame() const;

private:
    int count_;
    double width_;
    Underline underline_;
    std::optional<int> chosen_;
};
