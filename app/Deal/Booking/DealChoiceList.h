#pragma once

#include "Deal/Booking/DealChoiceListModel.h"
#include "kit/ui/View.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kit {
class Button;
}

// The choice list of the order forms (certificate type, floors, unit type, mortgage ratio,
// coupon): over the whole window, navigation bar included, a dimmed veil with the list centred on
// it, 50 points a row and at most 300 (more rows scroll), under a 40-point title bar. A tap on a
// row hands its index to `chosen` and closes the list; a tap on the veil only closes it.
class DealChoiceList : public kit::View {
    Q_OBJECT

public:
    static constexpr double kRowHeight = DealChoiceListModel::kRowHeight;
    static constexpr double kMaxHeight = DealChoiceListModel::kMaxHeight;
    static constexpr double kTitleHeight = DealChoiceListModel::kTitleHeight;

    // Shows the list over `over`'s window (the front window when null).
    static DealChoiceList* show(kit::View* over, const QString& title, const QStringList& rows,
                                std::function<void(int)> chosen, std::function<void()> closed = {});
    // The open list, or null.
    static DealChoiceList* current();

    ~DealChoiceList() override;
    QString title() const { return title_; }
    const std::vector<kit::Button*>& rowButtons() const { return rows_; }
    kit::View* veil() const { return veil_; }
    void close();

private:
    DealChoiceList(const QString& title, const QStringList& rows, std::function<void(int)> chosen,
                   std::function<void()> closed);
    friend void buildDealChoiceList(DealChoiceList* list, const QStringList& rows);

    QString title_;
    std::vector<kit::Button*> rows_;
    kit::View* veil_ = nullptr;
    std::function<void(int)> chosen_;
    std::function<void()> closed_;
    bool closing_ = false;
};
