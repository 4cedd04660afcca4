/*
 * Builds a table row with one wide button and passes its taps on to a weakly held delegate.
 */
#include "House/ProjectUnitTypes/NowChooseTableViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Tap.h"

const QString NowChooseTableViewCell::kReuseIdentifier = QStringLiteral("NowChooseIdentifier");

NowChooseTableViewCell* NowChooseTableViewCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new NowChooseTableViewCell(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* button = new kit::Button(QRectF(10, 6, 300, 34));
    button->setTitle(QStringLiteral("立即选房"));
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::action);
    // Keeps the 10-point side margins when the row is widened: at 375 points the button grows from
    // 300 to 355.
    button->setAutoresizingMask(kit::View::FlexibleWidth);
    kit::onTap(button, cell, &NowChooseTableViewCell::nowChoose);
    cell->contentView()->addSubview(button);
    cell->instantSelect = button;
    return cell;
}

NowChooseTableViewCell::NowChooseTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

void NowChooseTableViewCell::nowChoose(kit::Button*)
{
    // The lock keeps the delegate alive through the call; once the delegate is gone, a tap does
    // nothing.
    if (auto delegate = delegate_.lock())
        delegate->nowChooseAction();
}
