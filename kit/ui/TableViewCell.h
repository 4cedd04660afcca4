#pragma once

#include "View.h"

#include <QPointer>

#include <optional>

namespace kit {

class Button;
class ImageView;
class Label;
class TableView;

// A row of a table. Its content goes into contentView; the standard styles fill it with a text
// label, a detail label and an image view laid out like the platform's:
//   Default   the image, then the text (no detail label);
//   Value1    the text on the left, the grey detail right-aligned;
//   Value2    a small blue text right-aligned in a narrow column, the detail after it;
//   Subtitle  the text over a small detail.
// Right of the content sits an accessory (a drawn disclosure chevron, checkmark or detail button,
// or any accessoryView). Selected or highlighted, the cell shows its selectedBackgroundView, or a
// grey fill unless the selection style is None, and its labels show their highlighted colours.
//
// Cells are made by a table's data source and owned by the table from then on; a cell with a
// reuse identifier goes back to the table's pool when it scrolls away and comes out again
// through dequeueReusableCellWithIdentifier, after prepareForReuse.
class TableViewCell : public View {
    Q_OBJECT

public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
    enum class SelectionStyle { None, Blue, Gray, Default };
    enum class EditingStyle { None, Delete, Insert };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = QString());
    ~TableViewCell() override;

    Style style() const { return style_; }
    QString reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_; }
    Label* textLabel() const { return textLabel_; }
    // None in the default style.
    Label* detailTextLabel() const { return detailTextLabel_; }
    ImageView* imageView() const { return imageView_; }

    // Owned by the cell; drawn under the content, stretched over the whole cell.
    View* backgroundView() const { return backgroundView_; }
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(View* view);

    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type);
    // Replaces the accessory type's glyph; owned by the cell.
    View* accessoryView() const { return accessoryView_; }
    void setAccessoryView(View* view);

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);

    // This cell's separator inset; without one the table's applies.
    std::optional<EdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);

    int indentationLevel = 0;
    double indentationWidth = 10;

    // Called before the table hands the cell out again; resets selection, highlight and the
    // delete button. Subclasses clear what they showed for the previous row.
    virtual void prepareForReuse();

    // The table that shows the cell, if any.
    TableView* tableView() const { return table_; }
    // The red button of a row swiped to delete, while it shows.
    Button* deleteConfirmationButton() const { return deleteButton_; }

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class TableView;

    struct SeparatorLook {
        bool bottom = true;
        bool top = false;
        bool fullWidthBottom = false;
        QColor colour;
        EdgeInsets inset;
    };

    // What the table tells the cell.
    void attach(TableView* table) { table_ = table; }
    void setSeparatorLook(const SeparatorLook& look);
    void setTrailingMargin(double margin);
    void setEditingStyleShown(EditingStyle style);
    void showDeleteButton(const QString& title);
    void setSwipeOffset(double offset);
    double swipeOffset() const { return swipeOffset_; }
    double deleteButtonWidth() const;
    void resetSwipe();

    void updateSelectionLook();
    View* accessoryShown() const;
    QString layoutKey() const;
    void layoutStandardViews(const QSizeF& size);

    Style style_;
    QString reuseIdentifier_;
    QPointer<TableView> table_;
    View* contentView_ = nullptr;
    Label* textLabel_ = nullptr;
    Label* detailTextLabel_ = nullptr;
    ImageView* imageView_ = nullptr;
    View* backgroundView_ = nullptr;
    View* selectedBackgroundView_ = nullptr;
    View* defaultSelectedBackground_ = nullptr;
    AccessoryType accessoryType_ = AccessoryType::None;
    View* accessoryGlyph_ = nullptr;
    View* accessoryView_ = nullptr;
    SelectionStyle selectionStyle_ = SelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    EditingStyle editingStyle_ = EditingStyle::None;
    View* editingControl_ = nullptr;
    Button* deleteButton_ = nullptr;
    QString deleteTitle_;
    double swipeOffset_ = 0;
    double trailingMargin_ = 0;
    std::optional<EdgeInsets> separatorInset_;
    SeparatorLook separatorLook_;
    View* separator_ = nullptr;
    View* topSeparator_ = nullptr;
    QString laidOutKey_;
    bool pressing_ = false;
};

}  // namespace kit
