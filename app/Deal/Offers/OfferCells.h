#pragma once

#include "AppShell/Widgets/StrikeThroughLabel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

#include <optional>

// The three rows of the offer list. Each fill sets everything anew, so a row reused for another
// offer keeps nothing of the one before.

// The picture of an offer row: on Wi-Fi, or with pictures shown everywhere, the picture kept in
// the offers' picture folder, else the one downloaded (and kept for next time); otherwise only
// the placeholder.
void showOfferPicture(kit::ImageView* view, const kit::Value& imgurl);

// A coupon: picture, project with the counts sold and left, the offer's name, its last day and a
// buy button (the list binds it).
class FavorableTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "PreferentialCellIdentifier"
    static constexpr double kRowHeight = 265;

    explicit FavorableTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

    void setDataDic(const kit::Value& row) { dataDic = row; }
    void initViewWithData();

    kit::Value dataDic;
    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_end_time;
    QPointer<kit::Label> label_name;
    QPointer<kit::ImageView> img_content;
    QPointer<kit::Button> btn_buy;
};

// A group purchase: picture, project, the offer's name, the sign-up deadline and the number of
// people signed up. The list fills it.
class GroupAndFavorableTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "GroupCellIdentifier"
    static constexpr double kRowHeight = 292;

    explicit GroupAndFavorableTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

    void fill(const kit::Value& row);

    QPointer<kit::Label> label_title;
    QPointer<kit::Button> label_end_time;
    QPointer<kit::Label> label_name;
    QPointer<kit::Label> label_person_count;
    QPointer<kit::ImageView> img_content;
};

// A part of the flash-sale row: a view its card draws (kit::View::setDrawnBySuperview), which
// keeps its frame and style from the Layout file and is shown or hidden as the sale goes.
struct OfferRowPart {
    QPointer<kit::View> view;
    bool isHidden() const { return !view || view->isHidden(); }
};

// A text part of the flash-sale row.
struct OfferRowText : OfferRowPart {
    kit::Label* label() const { return static_cast<kit::Label*>(view.data()); }
    QString text() const { return view ? label()->text() : QString(); }
};

// A flash sale: picture, project with "秒杀倒计时" while it runs, the offer's name, both prices,
// and the countdown (days, then hours, minutes and seconds) or the line saying it has ended.
// The row is painted by two widgets: the picture (the picture loader fills it) and the white card,
// which draws every other part. What lies below the picture but the countdown's digits stays the
// same from one second to the next, and the card keeps it as a picture (`still`); the digits are
// drawn over it.
class SecondKillCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "seckillCellIdentifier"
    static constexpr double kRowHeight = 270;

    explicit SecondKillCell(const QString& reuseIdentifier = kReuseIdentifier);

    // Fills the whole row, picture included.
    void initCellViewWithDic(const kit::Value& row);
    // What a second changes: the countdown, its visibility and the heading. The list's tick calls
    // only this, so a tick neither reloads the table nor asks for pictures again, and only the
    // parts that changed are painted again.
    void updateCountdown(const kit::Value& row);

    OfferRowText label_title;
    OfferRowPart img_time_icon;
    OfferRowText label_day;
    OfferRowPart view_time;
    OfferRowText label_hour;
    OfferRowText label_minute;
    OfferRowText label_second;
    OfferRowText label_endTime;
    OfferRowText label_txt_show;
    OfferRowText label_name;
    OfferRowText label_market_price;  // a StrikeThroughLabel
    OfferRowText label_sale_price;
    QPointer<kit::ImageView> imgView_img;
    QPointer<kit::View> content_view;
    // The card below the picture, which holds the parts and keeps its drawn picture.
    QPointer<kit::View> still;

private:
    static void showPart(OfferRowText& part, const QString& text, bool shown);
    static void showPart(OfferRowPart& part, bool shown);
    static void placePart(OfferRowPart& part, double x);

    // What the heading and the days shown were made of: the row (shared with the list, which
    // steps it in place) and whether its sale ran; the server's days.
    kit::Value headingRow_;
    bool headingRunning_ = false;
    std::optional<kit::Value> dayShown_;
};

// The layouts of the three rows.
void buildFavorableTableViewCell(FavorableTableViewCell* cell);
void buildGroupAndFavorableTableViewCell(GroupAndFavorableTableViewCell* cell);
void buildSecondKillCell(SecondKillCell* cell);
