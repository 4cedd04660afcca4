#include "User/QrCode/QrScanningModel.h"

#include <QRegularExpression>

#include <algorithm>

QRectF QrScanningModel::scanMaskRect(const QSizeF& screen, double viewCentreY)
{
    return QRectF(screen.width() / 2 - kSquareSide / 2, viewCentreY - kSquareSide / 2, kSquareSide, kSquareSide);
}

bool QrScanningModel::isLink(const QString& text)
{
    static const QRegularExpression link(QStringLiteral("\\Ahttps?:\\S*\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    return link.match(text).hasMatch() && visible(text) == text;
}

bool QrScanningModel::isHidden(char32_t c)
{
    // The bidirectional controls (U+061C, U+200E/F, U+202A-E, U+2066-9) are format characters
    // too, as are the zero-width spaces and joiners, the soft hyphen and the tags.
    switch (QChar::category(c)) {
    case QChar::Other_Format: return true;
    case QChar::Other_Control: return c != u'\t' && c != u'\n' && c != u'\r';
    default: return false;
    }
}

QString QrScanningModel::visible(const QString& text)
{
    QString shown;
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size();) {
        const QChar unit = text.at(at);
        const bool pair = unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, text.at(at + 1)) : unit.unicode();
        const qsizetype width = pair ? 2 : 1;
        if (isHidden(c)) {
            shown += QStringView(text).mid(plainFrom, at - plainFrom);
            shown += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
            plainFrom = at + width;
        }
        at += width;
    }
    if (plainFrom == 0)
        return text;
    shown += QStringView(text).mid(plainFrom);
    return shown;
}

void QrScanningModel::animation1()
{
    num_ += upOrdown_ ? -1 : 1;
    if (!upOrdown_ && 2 * num_ >= static_cast<int>(kSquareSide))
        upOrdown_ = true;
    else if (upOrdown_ && num_ <= 0)
        upOrdown_ = false;
}

QrScanningModel::Shown QrScanningModel::recognised(const QStringList& texts)
{
    answered_.removeIf([&texts](const QString& text) { return !texts.contains(text); });
    const auto fresh =
        std::find_if(texts.begin(), texts.end(), [this](const QString& text) { return !answered_.contains(text); });
    if (fresh == texts.end())
        return {};
    scanResult_ = *fresh;
    if (isAlertShow_)
        return {};
    isAlertShow_ = true;
    asked_ = scanResult_;
    return {isLink(scanResult_) ? Alert::OpenLink : Alert::PlainText, visible(scanResult_)};
}

void QrScanningModel::alertAnswered()
{
    if (isAlertShow_ && !answered_.contains(asked_))
        answered_.append(asked_);
    isAlertShow_ = false;
    asked_.clear();
}
