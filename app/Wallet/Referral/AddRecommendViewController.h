#pragma once

#include "AppShell/Widgets/PopTableView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "立即推荐": refers one customer for one project: the customer's name and mobile number, the house
// type and area wished for (chosen from fixed lists in a pop-up), and the project. A refused
// referral keeps what was typed; an accepted one closes the form.
class AddRecommendViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::TextFieldDelegate,
                                   public PopTableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "立即推荐"
    static constexpr int kNameTag = 1991;
    static constexpr int kPhoneTag = 1992;

    AddRecommendViewController();

    void setBuildingname(const QString& value) { buildingname_ = value; }
    QString buildingname() const { return buildingname_; }
    void setRecommdata(const kit::Value& value) { recommdata_ = value; }
    kit::Value recommdata() const { return recommdata_; }

    void loadView() override;
    void viewDidLoad() override;

    void commitButtonPressed(kit::Button* sender);
    void selectDataString(const QString& string) override;
    void textFieldDidEndEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    QString areaText() const { return area_; }
    // The name and phone fields, once their rows show.
    kit::TextField* field(int tag) const;
    PopTableView* popup() const { return popup_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> commitBtn;

private:
    void endEditing();
    void getAddRecommendations(bool status, const kit::Value& result);

    QString buildingname_;
    kit::Value recommdata_ = kit::Value::dictionary();
    QString houseType_;
    QString area_;
    QString nameText_;
    QString phoneText_;
    QString marker_;
    QPointer<PopTableView> popup_;
};

// The layout "AddRecommendViewController": a table that does not scroll and the submit button.
void buildAddRecommendViewController(AddRecommendViewController* controller);

// The form's rows, drawn into a fresh cell's content.
namespace AddRecommendRows {
// A caption and a text field of the tag, showing `text`.
kit::TextField* entry(kit::TableViewCell* cell, const QString& caption, const QString& placeholder, int tag,
                      const QString& text);
// A caption and its value.
void choice(kit::TableViewCell* cell, const QString& caption, const QString& value);
}  // namespace AddRecommendRows
