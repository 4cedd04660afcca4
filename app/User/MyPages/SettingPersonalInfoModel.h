#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/IndexPath.h"

#include <QString>

// The profile being edited, without widgets: a working copy of the stored login data that the
// prompts and the sex switch change, the list's rows, and the checks of each field.
class SettingPersonalInfoModel {
public:
    // The prompts' tags.
    static constexpr int kNicknameTag = 1001;
    static constexpr int kRealnameTag = 1002;
    static constexpr int kIdnumberTag = 1003;
    static constexpr int kAddressTag = 1004;
    static constexpr int kNicknameLimit = 30;

    enum class Edit { Changed, Unchanged, TooLong, BadIdentityCard };

    // The row of a section and row: its title, the key of its value, and the prompt it opens
    // (0: none).
    struct Row {
        QString title;
        QString key;
        int promptTag;
    };

    explicit SettingPersonalInfoModel(const kit::Value& loginData = kit::Value());

    static int numberOfSections() { return 5; }
    static int numberOfRowsInSection(int section);
    static Row rowAt(const kit::IndexPath& indexPath);
    // A prompt's title and its field's placeholder.
    static QString promptTitle(int tag);
    static QString promptPlaceholder(int tag);
    // Fifteen or eighteen characters, all digits but a last "x" or "X".
    static bool validateIdentityCard(const QString& text);

    // The text a row shows: missing values and JSON nulls as the empty text.
    QString detail(const QString& key) const;
    // A prompt confirmed with `text`; an empty text changes nothing.
    Edit edit(int tag, const QString& text);
    // 女 is shown unless `sex` is 1 (男).
    bool isFemale() const;
    // The switch flipped: 1 unless `sex` is 1 now, else 0.
    void toggleSex();

    const kit::Value& infoDic() const { return infoDic_; }

private:
    kit::Value infoDic_;
};
