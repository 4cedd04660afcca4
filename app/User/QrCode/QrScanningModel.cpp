/*
 * Holds the scanner's rules apart from its widgets: the line's position, the link test and which
 * text to ask about. Each frame's texts go through recognised(), which may ask for an alert;
 * alertAnswered() must follow before another can be asked for.
 */
#include "User/QrCode/QrScanningModel.h"

#include "kit/foundation/HiddenText.h"

#include <QRegularExpression>

#include <algorithm>

QRectF QrScanningModel::scanMaskRect(const QSizeF& screen, double viewCentreY)
{
    // On a 375 by 667 screen centred at 333.5, the square starts at (87.5, 233.5).
    return QRectF(screen.width() / 2 - kSquareSide / 2, viewCentreY - kSquareSide / 2, kSquareSide, kSquareSide);
}

bool QrScanningModel::isLink(const QString& text)
{
    // \A and \z tie the match to the whole text; $ would let a final line break through.
    static const QRegularExpression link(QStringLiteral("\\Ahttps?:\\S*\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!link.match(text).hasMatch() || kit::HiddenText::hasHidden(text))
        return false;
    // An address has no use for a joiner or a tag, which would hide inside it unseen.
    const QList<uint> codePoints = text.toUcs4();
    return std::none_of(codePoints.begin(), codePoints.end(),
                        [](uint c) { return QChar::category(static_cast<char32_t>(c)) == QChar::Other_Format; });
}

bool QrScanningModel::isHidden(char32_t c)
{
    return kit::HiddenText::isHidden(c);
}

QString QrScanningModel::visible(const QString& text)
{
    return kit::HiddenText::visible(text);
}

void QrScanningModel::animation1()
{
    // The count runs from 0 to 100 and back: at 100, 2 * 100 reaches the side of 200 and the
    // direction turns.
    num_ += upOrdown_ ? -1 : 1;
    if (!upOrdown_ && 2 * num_ >= static_cast<int>(kSquareSide))
        upOrdown_ = true;
    else if (upOrdown_ && num_ <= 0)
        upOrdown_ = false;
}

QrScanningModel::Shown QrScanningModel::recognised(const QStringList& texts)
{
    // Done before the search, so a code that left the view and came back counts as fresh. An empty
    // frame clears the list.
    answered_.removeIf([&texts](const QString& text) { return !texts.contains(text); });
    const auto fresh =
        std::find_if(texts.begin(), texts.end(), [this](const QString& text) { return !answered_.contains(text); });
    if (fresh == texts.end())
        return {};
    // Kept even while an alert is up, so it may move ahead of asked_.
    scanResult_ = *fresh;
    if (isAlertShow_)
        return {};
    isAlertShow_ = true;
    asked_ = scanResult_;
    return {isLink(scanResult_) ? Alert::OpenLink : Alert::PlainText, visible(scanResult_)};
}

void QrScanningModel::alertAnswered()
{
    // Without an alert up there is no text to record, so an extra call adds nothing.
    if (isAlertShow_ && !answered_.contains(asked_))
        answered_.append(asked_);
    isAlertShow_ = false;
    asked_.clear();
}
