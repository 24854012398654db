#pragma once
// The result list as a virtual list over the form's result indices: a line's text is made only
// when the view shows it, so a list of every record costs no more than a short one.
#include <QAbstractListModel>

#include "app/MainForm.h"

namespace kelvora {

class ResultListModel : public QAbstractListModel {
public:
    explicit ResultListModel(const MainForm& form) : form_(form) {}

    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Takes over the form's results after they changed; true when the lines are new ones.
    bool Refresh();

private:
    const MainForm& form_;
    int rows_ = 0;
};

}  // namespace kelvora
