#include "Deal/Booking/DealChoiceList.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <QPointer>

#include <algorithm>

namespace {

QPointer<DealChoiceList>& openChoiceList()
{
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
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    veil_ = new kit::View(QRectF(QPointF(0, 0), screen));
    veil_->setBackgroundColor(AppStyle::Colour::choiceVeil);
    addSubview(veil_);
    veil_->addGestureRecognizer(
        std::make_shared<kit::TapGestureRecognizer>(kit::guarded(this, [this](kit::GestureRecognizer&) { close(); })));

    const double height = std::min(kMaxHeight, kRowHeight * static_cast<double>(rows.size()));
    const double top = (screen.height() - height) / 2;
    auto* bar = new kit::View(QRectF(20, top - kTitleHeight, width - 40, kTitleHeight));
    bar->setBackgroundColor(AppStyle::Colour::choiceTitle);
    addSubview(bar);
    AppStyle::label(bar, QRectF(QPointF(0, 0), bar->frame().size()),
                    AppStyle::text(16, AppStyle::Colour::title, Qt::AlignCenter), title);

    auto* table = new kit::ScrollView(QRectF(20, top, width - 40, height));
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setCornerRadius(4);
    table->setContentSize(QSizeF(width - 40, kRowHeight * static_cast<double>(rows.size())));
    addSubview(table);
    for (int i = 0; i < rows.size(); ++i) {
        auto* row = new kit::Button(QRectF(0, kRowHeight * i, width - 40, kRowHeight));
        AppStyle::buttonTitle(row, AppStyle::Font::button(14), AppStyle::Colour::body);
        row->setTitle(rows.at(i));
        row->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
        row->contentEdgeInsets.left = 20;
        row->refresh();
        table->addSubview(row);
        if (i > 0) {
            auto* line = new kit::View(QRectF(0, kRowHeight * i, width - 40, AppStyle::Metric::hairline));
            line->setBackgroundColor(AppStyle::Colour::border);
            table->addSubview(line);
        }
        kit::onTap(row, this, [this, i] {
            const auto pick = chosen_;
            close();
            if (pick)
                pick(i);
        });
        rows_.push_back(row);
    }
}

DealChoiceList::~DealChoiceList() = default;

void DealChoiceList::close()
{
    if (closing_)
        return;
    closing_ = true;
    if (openChoiceList() == this)
        openChoiceList() = nullptr;
    setHidden(true);
    deleteLater();
    if (const auto closed = closed_)
        closed();
}
