/*
 * Fills the card of one recommended application and reports presses of its button. configure
 * stores the card's section in the button's tag, and installationBtnPressed passes that tag to the
 * delegate, which has to be set for a press to have an effect.
 */
#include "User/MyPages/APPDownViewCell.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Format.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Tap.h"

#include <QUrl>

const QString APPDownViewCell::kReuseIdentifier = QStringLiteral("APPDownCell");

APPDownViewCell* APPDownViewCell::loadFromNib()
{
    auto* cell = new APPDownViewCell();
    buildAPPDownViewCell(cell);
    kit::onTap(cell->installationBtn, cell, &APPDownViewCell::installationBtnPressed);
    return cell;
}

APPDownViewCell::APPDownViewCell() : kit::TableViewCell(Style::Default, kReuseIdentifier) {}

void APPDownViewCell::configure(const kit::Value& entry, int section)
{
    appName->setText(CellText::changeString(entry["name"]));
    appSize->setText(CellText::changeString(entry["size"]));
    appType->setText(CellText::changeString(entry["version"]));
    const QString count = CellText::changeString(entry["number"]);
    appDownCount->setText(count + QStringLiteral("次下载"));
    kit::setImageWithURL(appico, QUrl(CellText::changeString(entry["appico"])),
                         kit::Image::named(QStringLiteral("img_unload.png")));
    // Section 2 gives tag 12, and the delegate receives 12, so it must subtract kFirstTag to get
    // the section back.
    installationBtn->setTag(section + kFirstTag);
}

void APPDownViewCell::installationBtnPressed(kit::Button* sender)
{
    // Once the delegate is gone the lock gives null and the press does nothing. A call without a
    // sender reports -1.
    if (auto target = delegate.lock())
        target->selectRow(sender ? sender->tag() : -1);
}
