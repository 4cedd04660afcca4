#pragma once

#include "AppShell/Stores/ProjectSummary.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The project row of every project list: picture, name with up to three tag images, district
// and business circle, a date, the feature text and the average price. Each loadDatas sets
// everything anew, so a row reused for another project keeps nothing of the one before.
class HouseCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "HouseCellIdentifier"
    static constexpr double kRowHeight = 113;
    // The name is measured in WidgetsStyle::projectNameMeasure() within 300 x 3000 points, and no
    // wider than the cap.
    static constexpr double kNameWidthCap = 126;
    static constexpr double kTagGap = 5;

    // A row from the layout "HouseCell" under `reuseIdentifier`.
    static HouseCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit HouseCell(const QString& reuseIdentifier);

    // Fills the row from a project summary. The kind is accepted and not used: every kind looks
    // the same.
    void loadDatas(const ProjectSummary& data, int htype);

    // The prefix and the text, or the prefix and the fallback when the text is unusable
    // (nothing, null, "<null>" or empty).
    static QString changeString(const kit::Value& text, const QString& AddString1, const QString& AddString2);
    // The text and the appended text, or the fallback alone when the text is unusable.
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& text, const QString& AddPrdfix,
                                                    const QString& AddSuffix);
    // The picture path of a summary: `pic` when the key is there, else `imgurl`; null and
    // "<null>" give the empty path.
    static QString picturePath(const ProjectSummary& dictionary);
    // The average price per m² the row shows in whole yuan ("9800" for 9800.6), or empty while
    // it is not fixed: 0, under one yuan, or no amount at all.
    static QString averagePriceText(const kit::Value& price);
    // The address the picture is asked for: the server root and the path, one slash between.
    static QString pictureAddress(const QString& path);

    // Outlets of the layout.
    QPointer<kit::ImageView> picImage;
    QPointer<kit::Label> nameLab;
    QPointer<kit::Label> addressLab;
    QPointer<kit::Label> timeLab;
    QPointer<kit::Label> featuresLab;
    QPointer<kit::Label> priceLab;
    QPointer<kit::Label> unitLabel;
    QPointer<kit::ImageView> label_test;
    QPointer<kit::ImageView> label_favour;
    QPointer<kit::ImageView> label_rob;

private:
    // Shows the project's tags one after the other behind its name, and hides the others.
    void placeTags(const ProjectSummary& dictionary, const QString& name);
};

// The layout "HouseCell": a row 113 points high with the outlets in place.
void buildHouseCell(HouseCell* cell);
