#pragma once

#include "House/QVPickerViewController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The filter panel of a project list (the residential and the commercial lists) and the keys it
// gives the list's screening request. A touched tab opens the panel (QVPickerViewController)
// under the tabs with its column, another tab switches the column, the same tab or a touch beside
// the panel's lists closes it; the open tab's arrow shows as pressed. The panel
// posts each choice as a notification to every list: only the list that sent the last screening
// request (its marker in BuildingDishScreening) takes it, sets its key and its tab's title, closes
// the panel and hears `chosen`.
class ProjectListFilters {
public:
    struct Options {
        // The list's value of BuildingDishScreening.
        QString listMarker;
        // Where the panel opens for a column (a PickerType).
        std::function<QRectF(unsigned type)> panelFrame;
        // The area key of "不限" when no district is chosen.
        QString anyDistrictKey;
    };
    struct Tab {
        QPointer<kit::Label> title;
        QPointer<kit::ImageView> arrow;
    };

    explicit ProjectListFilters(Options options);
    ProjectListFilters(const ProjectListFilters&) = delete;
    ProjectListFilters& operator=(const ProjectListFilters&) = delete;

    // Once the screen's layout is built: its area, price and feature tabs, the screen the panel
    // opens on, the panel's delegate, and what a choice taken does to the list (a reload).
    void attach(kit::ViewController* screen, kit::WeakDelegate<QVPickerDelegate> delegate,
                const std::array<Tab, 3>& tabs, std::function<void()> chosen);
    // The project kind whose feature tags the feature column offers (QVPickerViewController's).
    void setFeatureType(int type) { featureType_ = type; }
    int featureType() const { return featureType_; }

    // A filter tab touched: opens, switches or closes the panel.
    void tabTouched(unsigned type);
    void close();

    QVPickerViewController* panel() const { return panel_.get(); }
    const std::optional<QString>& areakey() const { return areakey_; }
    const std::optional<QString>& pricekey() const { return pricekey_; }
    const std::optional<QString>& featurekey() const { return featurekey_; }

private:
    kit::ImageView* arrowFor(unsigned type) const;
    kit::Label* titleFor(unsigned type) const;
    void buildColumn(unsigned type);
    // Whether the choice is this list's; it is then marked as taken.
    bool takesChoice() const;
    void areaChosen(const kit::Value& object);
    void priceChosen(const kit::Value& object);
    void featureChosen(const kit::Value& object);
    void finishChoice(unsigned type, const QString& title);

    Options options_;
    kit::ViewController* screen_ = nullptr;
    kit::WeakDelegate<QVPickerDelegate> delegate_;
    std::array<Tab, 3> tabs_;
    std::function<void()> chosen_;
    int featureType_ = 1;
    kit::Ref<QVPickerViewController> panel_;
    std::optional<QString> areakey_;
    std::optional<QString> pricekey_;
    std::optional<QString> featurekey_;
};
