#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A strip of unit-type pictures under a title: `setPhotos` puts the strip's content view into
// its scroll view, as wide as that view.
class ModePhotosCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "modePhotosCellIdentifier"
    static ModePhotosCell* loadFromNib();
    explicit ModePhotosCell(const QString& reuseIdentifier);

    void setPhotos();

    QPointer<kit::ScrollView> mScroll;
    QPointer<kit::View> mView;
    QPointer<kit::Label> titleLab;
};

void buildModePhotosCell(ModePhotosCell* cell);
