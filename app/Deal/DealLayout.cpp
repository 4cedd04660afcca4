/*
 * Builds the rows, banners and buttons that order and payment screens are put together from. A
 * caller first makes a block for a number of rows, then fills it by row index; each row function
 * places its caption through captionOf and, as a rule, its content in valueFrame, so the columns
 * line up across row kinds. Positions come from the index and the parent's width at the time of
 * the call, so the parent needs its final width beforehand. The functions attach no handlers, and
 * the caller connects the returned widgets.
 */
#include "DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/DealStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/TextView.h"
#include "kit/ui/View.h"

namespace DealLayout {

namespace {

// The least room between a caption's text and its value.
constexpr double kCaptionGap = 8;

QRectF valueFrame(kit::View* block, int row)
{
    // The value column starts after the margin and the caption and stops one margin short of the
    // right edge. In a block 375 wide it runs from 100 to 365.
    return QRectF(kMargin + kCaptionWidth, row * kRowHeight, block->frame().width() - kCaptionWidth - 2 * kMargin,
                  kRowHeight);
}

kit::Label* captionOf(kit::View* block, int row, const QString& caption)
{
    kit::Label* label = AppStyle::label(block, QRectF(kMargin, row * kRowHeight, kCaptionWidth, kRowHeight),
                                        DealStyle::rowCaption(), caption);
    // The separator sits on a row's top edge, so the first row has none and the block begins
    // without a line. It starts at the margin but runs to the right edge.
    if (row > 0) {
        auto* line = new kit::View(
            QRectF(kMargin, row * kRowHeight, block->frame().width() - kMargin, AppStyle::Metric::hairline));
        line->setBackgroundColor(AppStyle::Colour::border);
        block->addSubview(line);
    }
    return label;
}

}  // namespace

LockBanner lockBanner(kit::View* parent, double y, const QString& message, const QString& note,
                      const CountdownLabels& countdown)
{
    const double width = parent->frame().width();
    auto* banner = new kit::View(QRectF(0, y, width, 120));
    banner->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(banner);
    LockBanner made;
    made.message = AppStyle::label(banner, QRectF(0, 16, width, 26), DealStyle::lockMessage(), message);
    made.note = AppStyle::label(banner, QRectF(0, 44, width, 20), DealStyle::lockNote(), note);
    const double unit = 24;
    const double number = 44;
    // Centres three number and word pairs, each 68 wide and 204 together. On a width of 375 the
    // first starts at 85.5.
    double x = (width - 3 * (number + unit)) / 2;
    // Each call moves x on, so the order of the three calls below sets the order on screen. The
    // number label is written through out without a test, so hh, mm and ss must all point to real
    // label pointers. The labels start without text.
    const auto pair = [&](kit::Label** out, const QString& word) {
        *out = AppStyle::label(banner, QRectF(x, 70, number, 40), DealStyle::lockFigure());
        x += number;
        AppStyle::label(banner, QRectF(x, 70, unit, 40), DealStyle::lockWord(), word);
        x += unit;
    };
    pair(countdown.hh, QStringLiteral("时"));
    pair(countdown.mm, QStringLiteral("分"));
    pair(countdown.ss, QStringLiteral("秒"));
    return made;
}

kit::View* block(kit::View* parent, double y, int rows)
{
    // The height is fixed here, so rows must cover the highest row index the caller will fill,
    // plus one.
    auto* view = new kit::View(QRectF(0, y, parent->frame().width(), rows * kRowHeight));
    view->setBackgroundColor(AppStyle::Colour::white);
    parent->addSubview(view);
    return view;
}

kit::Label* valueRow(kit::View* block, int row, const QString& caption, kit::Label** captionLabel)
{
    kit::Label* label = captionOf(block, row, caption);
    if (captionLabel)
        *captionLabel = label;
    // A caption as wide as its column ("单价（元/㎡）") keeps a gap before the value.
    QRectF value = valueFrame(block, row);
    // The caption is measured in the label's own font. With the margin of 10 and the gap of 8, a
    // caption wider than 82 pushes the value: one of 100 ends at 110 and moves the value's left
    // edge from 100 to 118. setLeft keeps the right edge, so the value gets narrower and stays
    // inside the block.
    const double captionEnd = kMargin + kit::TextMeasurer::width(caption, label->font());
    if (captionEnd + kCaptionGap > value.left()) {
        label->setFrame(QRectF(kMargin, label->frame().y(), captionEnd - kMargin, kRowHeight));
        value.setLeft(captionEnd + kCaptionGap);
    }
    return AppStyle::label(block, value, DealStyle::rowValue());
}

kit::TextField* fieldRow(kit::View* block, int row, const QString& caption, const QString& placeholder, int tag)
{
    captionOf(block, row, caption);
    // Inset by 5 above and below, which leaves a field 30 high inside the 40 point row and clear
    // of the separator.
    auto* field = new kit::TextField(valueFrame(block, row).adjusted(0, 5, 0, -5));
    field->setFont(AppStyle::Font::body());
    field->setTextColor(AppStyle::Colour::body);
    field->setPlaceholder(placeholder);
    field->setTag(tag);
    block->addSubview(field);
    return field;
}

kit::TextView* wrappingFieldRow(kit::View* block, int row, int rows, const QString& caption, const QString& placeholder,
                                int tag)
{
    captionOf(block, row, caption);
    // The text view keeps a padding beside its lines: it stands that much further left, so its
    // text starts where a field's does. Its first line sits where a one-line row's text sits.
    const QRectF value = valueFrame(block, row);
    // Centres the first line within a single row's height, not within the whole field: a line
    // height of 20 gives a top inset of 10. The field covers rows rows from row on, so the block
    // must be at least row + rows high.
    const double lineHeight = kit::TextMeasurer::lineHeight(AppStyle::Font::body());
    const double top = (kRowHeight - lineHeight) / 2;
    auto* text = new kit::TextView(QRectF(value.x() - kit::TextView::kLineFragmentPadding, value.y(),
                                          value.width() + kit::TextView::kLineFragmentPadding, rows * kRowHeight));
    text->setTextContainerInset({top, 0, top, 0});
    text->setBackgroundColor(AppStyle::Colour::clear);  // the row's separator shows through
    text->setFont(AppStyle::Font::body());
    text->setTextColor(AppStyle::Colour::body);
    text->setPlaceholder(placeholder);
    text->setTag(tag);
    block->addSubview(text);
    return text;
}

kit::Button* choiceRow(kit::View* block, int row, const QString& caption, const QString& title)
{
    captionOf(block, row, caption);
    auto* button = new kit::Button(valueFrame(block, row));
    AppStyle::buttonTitle(button, DealStyle::choice().font, DealStyle::choice().colour);
    button->setTitle(title);
    // A choice that is switched off stays readable in the muted colour.
    button->setTitleColor(AppStyle::Colour::muted, kit::Control::Disabled);
    // The alignment is a plain member set directly, so refresh() follows it to bring the button up
    // to date.
    button->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
    button->refresh();
    block->addSubview(button);
    return button;
}

kit::Button* actionButton(kit::View* parent, double y, const QString& title)
{
    auto* button = new kit::Button(QRectF(kMargin, y, parent->frame().width() - 2 * kMargin, 44));
    AppStyle::buttonTitle(button, DealStyle::actionButton().font, DealStyle::actionButton().colour);
    button->setTitle(title);
    button->setBackgroundColor(AppStyle::Colour::submit);
    button->setCornerRadius(4);
    parent->addSubview(button);
    return button;
}

kit::Button* tickButton(kit::View* parent, const QRectF& frame, const QString& caption)
{
    auto* button = new kit::Button(frame);
    // The first image serves the normal state and the second the selected one. Nothing here flips
    // the state, so the caller has to change it on a tap.
    button->setImage(kit::Image::named(QStringLiteral("uncheck_icon.png")));
    button->setImage(kit::Image::named(QStringLiteral("check_icon.png")), kit::Control::Selected);
    AppStyle::buttonTitle(button, DealStyle::choice().font, DealStyle::choice().colour);
    // The blank keeps the caption off the box.
    button->setTitle(QStringLiteral(" ") + caption);
    button->contentHorizontalAlignment = kit::Button::HorizontalAlignment::Left;
    button->refresh();
    parent->addSubview(button);
    return button;
}

Agreement agreement(kit::View* parent, double y, const QString& link)
{
    Agreement made;
    // The tick takes 130 points from the margin and the link starts right where it ends, at 140,
    // so the two read as one sentence. They remain separate buttons, and opening the agreement
    // does not tick it.
    made.tick = tickButton(parent, QRectF(kMargin, y, 130, 30), QStringLiteral("我已阅读并同意"));
    made.link = new kit::Button(QRectF(kMargin + 130, y, 120, 30));
    AppStyle::buttonTitle(made.link, DealStyle::agreementLink().font, DealStyle::agreementLink().colour);
    made.link->setTitle(link);
    parent->addSubview(made.link);
    return made;
}

kit::Label* heading(kit::View* parent, double y, const QString& text)
{
    return AppStyle::label(parent, QRectF(kMargin, y, parent->frame().width() - 2 * kMargin, kHeadingHeight),
                           DealStyle::heading(), text);
}

}  // namespace DealLayout
