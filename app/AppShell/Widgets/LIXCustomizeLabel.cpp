/*
 * Passes the frame to the base label and, in the longer constructor, applies text, left alignment,
 * clear background and font.
 */
#include "LIXCustomizeLabel.h"

#include "AppShell/Style/AppStyle.h"

LIXCustomizeLabel::LIXCustomizeLabel(const QRectF& frame) : kit::Label(frame) {}

LIXCustomizeLabel::LIXCustomizeLabel(const QRectF& frame, const QString& text, const QFont& font) : kit::Label(frame)
{
    setText(text);
    setTextAlignment(Qt::AlignLeft);
    setBackgroundColor(AppStyle::Colour::clear);
    setFont(font);
}
