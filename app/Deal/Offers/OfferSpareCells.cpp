#include "Deal/Offers/OfferSpareCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Dates.h"

#include <QTimeZone>

namespace {

// Title on the left, then hours, minutes and seconds.
void buildSpareOfferRow(kit::TableViewCell* cell, QPointer<kit::Label>& title, QPointer<kit::Label>& hh,
                        QPointer<kit::Label>& mm, QPointer<kit::Label>& ss)
{
    cell->setFrame(QRectF(0, 0, 320, NewfavorableCell::kRowHeight));
    kit::View* content = cell->contentView();
    title = AppStyle::label(content, QRectF(10, 0, 180, 44), AppStyle::text(14, AppStyle::Colour::title));
    hh =
        AppStyle::label(content, QRectF(200, 10, 30, 24), AppStyle::text(14, AppStyle::Colour::price, Qt::AlignCenter));
    mm =
        AppStyle::label(content, QRectF(240, 10, 30, 24), AppStyle::text(14, AppStyle::Colour::price, Qt::AlignCenter));
    ss =
        AppStyle::label(content, QRectF(280, 10, 30, 24), AppStyle::text(14, AppStyle::Colour::price, Qt::AlignCenter));
}

std::optional<kit::Date> compactTime(const kit::Value& text)
{
    QString t = CellText::changeString(text);
    t.remove(u'-').remove(u'T').remove(u':').remove(u' ');
    return kit::dates::parse(t.left(14), QStringLiteral("yyyyMMddHHmmss"));
}

}  // namespace

NewfavorableCell::NewfavorableCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSpareOfferRow(this, title, hh, mm, ss);
}

void NewfavorableCell::loadDatas(const kit::Value& offer)
{
    title->setText(CellText::changeString(offer[QStringLiteral("title")]));
    timer_.reset();
    if (CellText::isEmpty(offer[QStringLiteral("starttime")]))
        return;
    const auto start = compactTime(offer[QStringLiteral("starttime")]);
    const auto end = compactTime(offer[QStringLiteral("endtime")]);
    if (!start || !end)
        return;
    // The period without its whole days, as hours, minutes and seconds.
    const qint64 span = static_cast<qint64>(end->secondsSince1970 - start->secondsSince1970);
    const qint64 within = span >= 0 ? span % 86400 : -((-span) % 86400);
    sec_ = static_cast<int>(within);
    hh->setText(QString::number(within / 3600));
    mm->setText(QString::number((within / 60) % 60));
    ss->setText(QString::number(within % 60));
    startTimer();
}

void NewfavorableCell::startTimer()
{
    timer_ = std::make_unique<CustomizeTimer>();
    timer_->setFireBlock([this](const QString& hours, const QString& minutes, const QString& seconds) {
        hh->setText(hours);
        mm->setText(minutes);
        ss->setText(seconds);
    });
    timer_->scheduledTimerWithTimeInterval(1, sec_, true);
}

HouseFavourableViewCell::HouseFavourableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    buildSpareOfferRow(this, title, hh, mm, ss);
}

void HouseFavourableViewCell::loadDatas(const kit::Value& offer)
{
    title->setText(CellText::changeString(offer[QStringLiteral("privilegeinfo")]));
    const kit::Value time = time_[QStringLiteral("time")];
    hh->setText(CellText::changeString(time[QStringLiteral("hh")]));
    mm->setText(CellText::changeString(time[QStringLiteral("mm")]));
    ss->setText(CellText::changeString(time[QStringLiteral("ss")]));
}
