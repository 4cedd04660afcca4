#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

// The search page apart from its widgets: the hot terms the server names, the user's search
// history (the plain setting `record`, newest first, each keyword once) and its rows, what may be
// typed, and where a search leads: the results page for the page's kind and source flag.
//
// - Keywords are kept and shown with their hidden characters written out (kit::HiddenText), also
//   those of a history kept before the box wrote them out.
// - A search from the box or a hot term is recorded; one from a history row keeps the history as
//   it is. The last history row clears it.
// - Without a kind the results are residential (1), and the page keeps that kind from then on.
// - The page is built on its load and again each later time it appears, so a return from the
//   results shows the current history. Its box takes the keyboard on the first appearance only,
//   and not at all once a search has left the page.
class SearchVCModel {
public:
    static inline const QString kClearHistoryText = QStringLiteral("清除历史记录");
    // How many hot terms the page asks for and shows.
    static constexpr int kHotTermCount = 3;

    int htype() const { return htype_; }
    void setHtype(int value) { htype_ = value; }
    int sourceFlag() const { return sourceFlag_; }
    void setSourceFlag(int value) { sourceFlag_ = value; }

    // The stored history (an empty list when there is none), a keyword put first in it once,
    // and the history forgotten.
    static kit::Value readRecord();
    static void recordSearch(const QString& typed);
    static void clearRecord();

    // The history rows of the page: read again on each build.
    void readHistory() { history_ = readRecord(); }
    const kit::Value& history() const { return history_; }
    bool hasHistory() const { return !history_.isEmpty(); }
    // Each keyword, then the clearing row; no row at all without a history.
    int rowCount() const;
    bool isClearRow(int row) const { return row >= history_.count(); }
    QString rowText(int row) const;

    // What the hot-term buttons show for the terms of an accepted reply: the first kHotTermCount
    // keywords; none at all hides every button.
    struct HotTerms {
        bool hidden = false;
        QStringList titles;
    };
    static HotTerms hotTerms(const kit::Value& terms);

    // A hot term's chip keeps kHotTermPadding points clear on each side of its title. A term that
    // does not fit in the style's font is drawn in the largest smaller one that holds it, down to
    // kSmallestHotTermSize; a term longer still is cut there.
    static constexpr double kHotTermPadding = 6;
    static constexpr int kSmallestHotTermSize = 11;
    static QFont hotTermFont(const QString& term, const QFont& styled, double chipWidth);

    // Whether a typed replacement may go into the box: a single blank may not.
    static bool accepts(const QString& replacement);
    // The box's whole text when a replacement typed or pasted over `length` characters at
    // `location` holds a hidden character (a right-to-left override, an invisible space): the
    // replacement goes in with each such character written out ("[U+202E]"), as the app shows them
    // wherever they arrive, so they cannot reorder the text around them. Nothing for any other
    // replacement, which goes in as typed.
    static std::optional<QString> writtenOut(const QString& text, qsizetype location, qsizetype length,
                                             const QString& replacement);

    // The results page a search for `keyword` opens.
    struct Results {
        QString conditions;
        int htype = 1;
        int sourceFlag = 0;
    };
    Results search(const QString& keyword);

    // The page has loaded (and built itself for the appearance that follows).
    void loaded() { builtForFirstAppearance_ = true; }
    // Whether an appearance builds the page again: every one but the first.
    bool rebuildsOnAppear();
    // Whether the box takes the keyboard as the page appears: on the first appearance, unless a
    // search has left the page already.
    bool offersKeyboard();

private:
    int htype_ = 0;
    int sourceFlag_ = 0;
    kit::Value history_ = kit::Value::array();
    bool builtForFirstAppearance_ = false;
    bool keyboardOffered_ = false;
};
