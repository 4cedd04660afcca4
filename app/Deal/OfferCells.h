#pragma once

#include "AppShell/StrikeThroughLabel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <QPointer>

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

// A flash sale: picture, project with "秒杀倒计时" while it runs, the offer's name, both prices,
// and the countdown (days, then hours, minutes and seconds) or the line saying it has ended.
class SecondKillCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "seckillCellIdentifier"
    static constexpr double kRowHeight = 270;

    explicit SecondKillCell(const QString& reuseIdentifier = kReuseIdentifier);

    // Fills the whole row, picture included.
    void initCellViewWithDic(const kit::Value& row);
    // What a second changes: the countdown, its visibility and the heading. The list's tick calls
    // only this, so a tick neither reloads the table nor asks for pictures again.
    void updateCountdown(const kit::Value& row);

    QPointer<kit::Label> label_title;
    QPointer<kit::ImageView> img_time_icon;
    QPointer<kit::Label> label_day;
    QPointer<kit::View> view_time;
    QPointer<kit::Label> label_hour;
    QPointer<kit::Label> label_minute;
    QPointer<kit::Label> label_second;
    QPointer<kit::Label> label_endTime;
    QPointer<kit::Label> label_txt_show;
    QPointer<kit::Label> label_name;
    QPointer<StrikeThroughLabel> label_market_price;
    QPointer<kit::Label> label_sale_price;
    QPointer<kit::ImageView> imgView_img;
    QPointer<kit::View> content_view;

private:
    kit::Value shown_;
};

// The layouts of the three rows.
void buildFavorableTableViewCell(FavorableTableViewCell* cell);
void buildGroupAndFavorableTableViewCell(GroupAndFavorableTableViewCell* cell);
void buildSecondKillCell(SecondKillCell* cell);
