/*
 * Keeps one choice list open at a time over the whole window. Opening a list first closes the one
 * recorded in openChoiceList, then builds the new one, wires its taps and records it there. A tap
 * on a row or on the veil ends in close(), which clears the record, hides the list, leaves its
 * deletion to the event loop and runs the `closed` callback.
 */
#include "Deal/Booking/DealChoiceList.h"

#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <QPointer>

void buildDealChoiceList(DealChoiceList* list, const QStringList& rows);

namespace {

QPointer<DealChoiceList>& openChoiceList()
{
    // A QPointer turns null by itself when the list is destroyed along with its window, so
    // current() never hands out a dangling pointer.
    static QPointer<DealChoiceList> list;
    return list;
}

}  // namespace

DealChoiceList* DealChoiceList::show(kit::View* over, const QString& title, const QStringList& rows,
                                     std::function<void(int)> chosen, std::function<void()> closed)
{
    if (DealChoiceList* open = current())
        open->close();
    kit::Window* window = over ? over->window() : nullptr;
    if (!window)
        window = kit::Window::keyWindow();
    if (!window)
        return nullptr;
    auto* list = new DealChoiceList(title, rows, std::move(chosen), std::move(closed));
    list->setFrame(window->bounds());
    window->addSubview(list);
    list->raise();
    list->setHidden(false);
    openChoiceList() = list;
    return list;
}

DealChoiceList* DealChoiceList::current()
{
    return openChoiceList().data();
}

DealChoiceList::DealChoiceList(const QString& title, const QStringList& rows, std::function<void(int)> chosen,
                               std::function<void()> closed)
    : title_(title), chosen_(std::move(chosen)), closed_(std::move(closed))
{
    buildDealChoiceList(this, rows);
    veil_->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this](kit::GestureRecognizer&) { close(); })));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        kit::onTap(rows_[static_cast<size_t>(i)], this, [this, i] {
            // The list closes before the pick is reported, so `closed` runs ahead of `chosen`, and
            // a callback that opens another list does not have it closed by this one.
            const auto pick = chosen_;
            close();
            if (pick)
                pick(i);
        });
}

DealChoiceList::~DealChoiceList() = default;

void DealChoiceList::close()
{
    if (closing_)
        return;
    // Set before the callback runs: the list lives on until the event loop deletes it, and a
    // second close() in that time must not run `closed` again.
    closing_ = true;
    if (openChoiceList() == this)
        openChoiceList() = nullptr;
    setHidden(true);
    deleteLater();
    if (const auto closed = closed_)
        closed();
}
