/*
 * Backs the search page: stores the keyword history in the settings, turns it into rows, fits hot
 * terms to their chips and screens what is typed. The stored list and the held history_ are
 * separate, so recordSearch() and clearRecord() show on the page only after the next
 * readHistory(). Two flags steer a visit: loaded() arms the first appearance and
 * rebuildsOnAppear() uses it up, while offersKeyboard() or search() ends the keyboard offer.
 */
#include "House/SearchVCModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/HiddenText.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/TextMeasurer.h"

#include <algorithm>

using kit::Value;

Value SearchVCModel::readRecord()
{
    // A setting of another type reads as no history, so callers can walk the result unchecked.
    const Value stored = kit::SettingsFile::standard().objectForKey(UserDefaultKey::record);
    return stored.isArray() ? stored : Value::array();
}

namespace {

// A kept keyword as the page shows it and searches for it.
QString shownKeyword(const Value& entry)
{
    return kit::HiddenText::visible(CellText::changeString(entry["name"]));
}

}  // namespace

void SearchVCModel::recordSearch(const QString& typed)
{
    const QString keyword = kit::HiddenText::visible(typed);
    Value updated = Value::array({Value::dictionary({{QStringLiteral("name"), keyword}})});
    QStringList seen{keyword};
    for (const Value& entry : readRecord().elements()) {
        const QString name = shownKeyword(entry);
        // Names are compared as shown, so an old entry kept with raw hidden characters still
        // matches its written-out form. Recording B over A, B, C stores B, A, C.
        if (seen.contains(name))
            continue;
        seen << name;
        updated.append(entry);
    }
    kit::SettingsFile::standard().setObject(updated, UserDefaultKey::record);
}

void SearchVCModel::clearRecord()
{
    // The settings' own writer puts the removal on disk; nobody waits for it.
    kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::record);
}

int SearchVCModel::rowCount() const
{
    // Two keywords give three rows; row 2 is the clearing one.
    return hasHistory() ? static_cast<int>(history_.count()) + 1 : 0;
}

QString SearchVCModel::rowText(int row) const
{
    return isClearRow(row) ? kClearHistoryText : shownKeyword(history_.at(row));
}

SearchVCModel::HotTerms SearchVCModel::hotTerms(const Value& terms)
{
    HotTerms shown;
    shown.hidden = terms.isEmpty();
    for (qsizetype i = 0; i < std::min<qsizetype>(kHotTermCount, terms.count()); ++i)
        shown.titles << CellText::changeString(terms.at(i)["keyword"]);
    return shown;
}

QFont SearchVCModel::hotTermFont(const QString& term, const QFont& styled, double chipWidth)
{
    // An 84-point chip leaves 72 for the title.
    const double room = chipWidth - 2 * kHotTermPadding;
    QFont font = styled;
    for (int size = styled.pixelSize(); size > kSmallestHotTermSize; --size) {
        font.setPixelSize(size);
        if (kit::TextMeasurer::width(term, font) <= room)
            return font;
    }
    // Reached without measuring; the minimum keeps a style already below the limit from growing.
    font.setPixelSize(std::min(styled.pixelSize(), kSmallestHotTermSize));
    return font;
}

bool SearchVCModel::accepts(const QString& replacement)
{
    return replacement != QStringLiteral(" ");
}

std::optional<QString> SearchVCModel::writtenOut(const QString& text, qsizetype location, qsizetype length,
                                                 const QString& replacement)
{
    if (!kit::HiddenText::hasHidden(replacement))
        return std::nullopt;
    // A range outside the text is pulled in: location 9, length 3 in a 4-character text appends at
    // 4.
    const qsizetype from = std::clamp<qsizetype>(location, 0, text.size());
    return QString(text).replace(from, std::clamp<qsizetype>(length, 0, text.size() - from),
                                 kit::HiddenText::visible(replacement));
}

SearchVCModel::Results SearchVCModel::search(const QString& keyword)
{
    keyboardOffered_ = true;  // the page is left: an appearance that ends now offers no keyboard
    if (htype_ == 0)
        htype_ = 1;
    return {keyword, htype_, sourceFlag_};
}

bool SearchVCModel::rebuildsOnAppear()
{
    if (!builtForFirstAppearance_)
        return true;
    // Used up by this call, so a second call in the same appearance would answer true.
    builtForFirstAppearance_ = false;
    return false;
}

bool SearchVCModel::offersKeyboard()
{
    if (keyboardOffered_)
        return false;
    keyboardOffered_ = true;
    return true;
}
