/*
 * Builds the analysis row and fits it to the server's text. loadFromNib creates both labels with
 * provisional frames, and initViewWithData later hides them or resizes the content label and fills
 * it. Label and row height both come from textHeight, so the text fits the row as long as font,
 * width and cap stay shared.
 */
#include "House/ProjectUnitTypes/HouseTypeAnalyzeAndNowChooseTC.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectUnitTypes/ProjectUnitTypesStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>

const QString HouseTypeAnalyzeAndNowChooseTC::kReuseIdentifier = QStringLiteral("houseTypeAnalyzeIdentifier");

HouseTypeAnalyzeAndNowChooseTC* HouseTypeAnalyzeAndNowChooseTC::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new HouseTypeAnalyzeAndNowChooseTC(reuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, 120));
    cell->setBackgroundColor(AppStyle::Colour::white);
    auto* title = new kit::Label(QRectF(10, 10, 300, 22));
    title->setText(QStringLiteral("户型分析"));
    title->setFont(AppStyle::Font::heading());
    cell->contentView()->addSubview(title);
    auto* content = new kit::Label(QRectF(10, 40, 300, 40));
    content->setFont(textFont());
    content->setNumberOfLines(0);
    content->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    cell->contentView()->addSubview(content);
    cell->label_title = title;
    cell->label_content = content;
    return cell;
}

HouseTypeAnalyzeAndNowChooseTC::HouseTypeAnalyzeAndNowChooseTC(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

QFont HouseTypeAnalyzeAndNowChooseTC::textFont()
{
    return ProjectUnitTypesStyle::analysis().font;
}

double HouseTypeAnalyzeAndNowChooseTC::textHeight(const QString& text)
{
    // The 20 points are the label's left inset of 10 and the same on the right; a page 320 wide
    // leaves 300.
    const double width = AppStyle::Page::frame().width() - 20;
    // The cap bounds the row too: a text measuring 3200 counts as 3000, which makes rowHeight
    // 3050.
    return std::min(kit::TextMeasurer::boundingSize(text, textFont(), width).height(), kMaxTextHeight);
}

void HouseTypeAnalyzeAndNowChooseTC::initViewWithData(const kit::Value& dic)
{
    const kit::Value description = dic["description"];
    const QString text = description.isString() ? description.toString() : QString();
    // Both labels get their hidden state on each call, so a reused row that had no text shows them
    // again once it has one.
    const bool none = text.isEmpty();
    if (label_title)
        label_title->setHidden(none);
    if (label_content)
        label_content->setHidden(none);
    if (none)
        return;
    label_title->setTextColor(AppStyle::Colour::body);
    label_content->setTextColor(AppStyle::Colour::muted);
    // Only the size changes; the top left corner set by loadFromNib stays, which keeps the text
    // below the heading.
    const QRectF frame = label_content->frame();
    label_content->setFrame(QRectF(frame.topLeft(), QSizeF(AppStyle::Page::frame().width() - 20, textHeight(text))));
    label_content->setText(text);
}
