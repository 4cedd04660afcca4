#pragma once

#include <QString>

#include <compare>
#include <ostream>

namespace kit {

// A row of a table: its section and its row within the section. The default value (-1, -1)
// names no row; it is what the lookups answer when there is none.
struct IndexPath {
    int section = -1;
    int row = -1;

    static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }
    bool isValid() const { return section >= 0 && row >= 0; }
    QString description() const { return QStringLiteral("[%1, %2]").arg(section).arg(row); }

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted <=> for a comparison with 0
    auto operator<=>(const IndexPath&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const IndexPath& path)
{
    return os << '[' << path.section << ", " << path.row << ']';
}

}  // namespace kit
