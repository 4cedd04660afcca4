/*
 * Makes a table row of five fixed lines of loan text; no figure in it is computed. loadFromNib
 * joins the two steps, constructing the cell and then filling it, so a cell made with the
 * constructor alone stays empty.
 */
#include "House/ProjectPage/CalculatedLoanCell.h"
#include "AppShell/Style/Page.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Label.h"

const QString CalculatedLoanCell::kReuseIdentifier = QStringLiteral("calculatedLoanCellIdentifier");

CalculatedLoanCell* CalculatedLoanCell::loadFromNib()
{
    auto* cell = new CalculatedLoanCell(kReuseIdentifier);
    buildCalculatedLoanCell(cell);
    return cell;
}

CalculatedLoanCell::CalculatedLoanCell(const QString& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier)
{
}

// Adds new labels on every call, so it should run once for each cell.
void buildCalculatedLoanCell(CalculatedLoanCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    cell->setFrame(QRectF(0, 0, width, 165));
    cell->setBackgroundColor(AppStyle::Colour::white);
    const QStringList lines{QStringLiteral("贷款计算"), QStringLiteral("首付: 三成"),
                            QStringLiteral("贷款: 七成，20年"), QStringLiteral("利率: 6.15%"),
                            QStringLiteral("月供: 以银行审批为准")};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines are 30 apart: the fifth starts at 10 + 4 * 30 = 130 and ends at 154, inside the
        // row's 165. A sixth line would need a taller row.
        auto* label = new kit::Label(QRectF(15, 10 + static_cast<double>(i) * 30, width - 30, 24));
        label->setText(lines[i]);
        label->setFont(i == 0 ? AppStyle::Font::heading() : AppStyle::Font::body());
        label->setTextColor(i == 0 ? AppStyle::Colour::title : AppStyle::Colour::body);
        cell->contentView()->addSubview(label);
    }
}
