#include "Assistant/Cells/MessageCells.h"

#include "Assistant/Cells/HuntDelegationCells.h"

namespace MessageCells {

namespace {
template <class Cell>
Cell* dequeue(kit::TableView& table)
{
    if (auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
        return cell;
    return Cell::loadFromNib();
}

template <class Cell>
kit::TableViewCell* hunt(kit::TableView& table, const kit::Value& message, TopButton top)
{
    Cell* cell = dequeue<Cell>(table);
    cell->setHiddenTopBtn(top == TopButton::Hidden);
    cell->setModel(message);
    return cell;
}
}  // namespace

kit::TableViewCell* emptyCell(kit::TableView& table)
{
    if (auto* cell = table.dequeueReusableCellWithIdentifier(kEmptyCell))
        return cell;
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kEmptyCell);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

kit::TableViewCell* huntCell(kit::TableView& table, const kit::Value& message, TopButton top)
{
    switch (message["type"].intValue()) {
    case HuntDelegSuccessCell::kType: return hunt<HuntDelegSuccessCell>(table, message, top);
    case HuntReportCell::kType: return hunt<HuntReportCell>(table, message, top);
    case HuntReportSendCell::kType: return hunt<HuntReportSendCell>(table, message, top);
    default: return emptyCell(table);
    }
}

double huntHeight(const kit::Value& message)
{
    switch (message["type"].intValue()) {
    case HuntDelegSuccessCell::kType: return HuntDelegSuccessCell::heightForModel(message);
    case HuntReportCell::kType: return HuntReportCell::heightForModel(message);
    case HuntReportSendCell::kType: return HuntReportSendCell::heightForModel(message);
    case 4: return kPromptHeight;
    default: return 0;
    }
}

}  // namespace MessageCells
