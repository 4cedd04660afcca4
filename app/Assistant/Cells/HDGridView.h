#pragma once

#include "Assistant/Cells/AssistantMeasures.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

// One grey box around a text, as wide as the text (a text of more than one line fills the row):
// a tag of a delegation, or its other needs.
class ProgressCell : public kit::View {
    Q_OBJECT

public:
    // The box of a text, or nothing for a missing, null or empty text.
    static ProgressCell* initWithTitleHiddenArrow(const kit::Value& title);
    // The same box, always as wide as the row.
    static ProgressCell* initWithTitle(const kit::Value& title);

    // The size of the box of `text` and of the text inside it, on a screen `screenWidth` wide.
    using Size = AssistantMeasures::TagBoxSize;
    static Size boxSize(const QString& text, double screenWidth);

    QPointer<kit::Label> labelV;

private:
    ProgressCell(const QString& text, bool fullWidth);
};

// The tags of a delegation wrapped into lines of boxes. The grid grows to hold its boxes; one
// without boxes keeps the height it was made with.
class HDGridView : public kit::View {
    Q_OBJECT

public:
    HDGridView(const QRectF& frame, const QStringList& titleArray);

    void addProgressLabelWithString(const kit::Value& text);
    const QStringList& progressArray() const { return progressArray_; }
    const std::vector<QPointer<ProgressCell>>& cellArray() const { return cellArray_; }

    // Where the boxes of `titles` go in a grid `width` wide (a box for each text that is not
    // empty), and the grid's height after them; what the rows' heights are computed from.
    using Placement = AssistantMeasures::TagPlacement;
    static Placement place(const QStringList& titles, double width, double startHeight, double screenWidth);
    static Placement placeSizes(const std::vector<QSizeF>& sizes, double width, double startHeight);
    // The parts of a delegation's `tags` ("东三环,地铁房"); nothing for a missing or null value.
    static QStringList tagsOf(const kit::Value& tags);

private:
    QStringList progressArray_;
    std::vector<QPointer<ProgressCell>> cellArray_;
};
