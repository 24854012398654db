#include "ui/qt/ResultListModel.h"

namespace kelvora {

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
    return QString::fromStdU16String(form_.ResultLineAt(static_cast<size_t>(index.row())));
}

bool ResultListModel::Refresh() {
    // A search first empties the list, then fills it, so new results always change the count.
    const int rows = static_cast<int>(form_.ResultCount());
    if (rows == rows_) return false;
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return true;
}

}  // namespace kelvora
