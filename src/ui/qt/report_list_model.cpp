/*
 * Presents the row store rows_ as a flat Qt table with one column per ColumnSpec; the number of
 * columns is fixed at construction. Each setter checks that the row (and column) exists, writes
 * the store and emits dataChanged for just the roles it altered, so views refresh only what
 * changed. Clear and AppendRow go through the reset and insert notifications instead. data() works
 * out the colours, font, icon and check box from each row's state and tick whenever a view asks.
 */
#include "ui/qt/report_list_model.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QStyle>

#include "ui/qt/qt_text.h"

namespace murvane {

ReportListModel::ReportListModel(std::span<const ColumnSpec> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), rows_(static_cast<int>(columns.size())) {}

void ReportListModel::Clear() {
    // A reset tells views to drop every row and selection at once, instead of removing them one by
    // one.
    beginResetModel();
    rows_.Clear();
    endResetModel();
}

int ReportListModel::AppendRow() {
    // The new row's index is the current count: with 5 rows, the row added is row 5.
    const int row = Rows();
    beginInsertRows({}, row, row);
    rows_.Append();
    endInsertRows();
    return row;
}

Text ReportListModel::Cell(int row, int column) const {
    return Text(rows_.Cell(row, column));
}

void ReportListModel::SetCell(int row, int column, const Text& text) {
    if (!Exists(row) || !ValidColumn(column)) return;
    rows_.SetCell(row, column, text);
    // One cell changed, and only its display text.
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int ReportListModel::Tick(int row) const {
    return rows_.Ticked(row) ? 1 : 0;
}

void ReportListModel::SetTick(int row, int ticked) {
    if (!Exists(row)) return;
    rows_.SetTicked(row, ticked != 0);
    // The tick lives in the tick column only, so only that cell's check state is reported.
    const QModelIndex changed = index(row, kTickColumn);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

RowState ReportListModel::State(int row) const {
    return rows_.State(row);
}

void ReportListModel::SetState(int row, RowState state) {
    if (!Exists(row)) return;
    rows_.SetState(row, state);
    // The state drives these four roles in data(), across every column of the row.
    RowChanged(row, {Qt::ForegroundRole, Qt::FontRole, Qt::BackgroundRole, Qt::DecorationRole});
}

Text ReportListModel::Tooltip(int row) const {
    return Text(rows_.Tooltip(row));
}

void ReportListModel::SetTooltip(int row, const Text& text) {
    if (!Exists(row)) return;
    rows_.SetTooltip(row, text);
    RowChanged(row, {Qt::ToolTipRole});
}

void ReportListModel::RowChanged(int row, const QList<int>& roles) {
    // The range runs from column 0 to the last column, so the whole row is refreshed.
    emit dataChanged(index(row, 0), index(row, Columns() - 1), roles);
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid index has no children.
    return parent.isValid() ? 0 : Rows();
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns();
}

// A row the disposal dealt with is greyed. One it failed on must stand out among rows that are all
// red: it keeps the list's colour, in bold, on a pale amber ground, with a warning sign before its
// number.
QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Exists(index.row())) return {};
    const int row = index.row();
    const RowState state = rows_.State(row);
    switch (role) {
        case Qt::DisplayRole:
            // Cells are kept as bytes; a legacy name is read through the converter only for
            // display.
            return ToShownQString(rows_.Cell(row, index.column()), legacyText_);
        case Qt::CheckStateRole:
            // Only the tick column shows a check box.
            if (index.column() != kTickColumn) return {};
            return static_cast<int>(rows_.Ticked(row) ? Qt::Checked : Qt::Unchecked);
        case Qt::ToolTipRole: {
            const std::string_view tooltip = rows_.Tooltip(row);
            // An empty tooltip gives no tooltip at all, rather than an empty bubble.
            return tooltip.empty() ? QVariant() : QVariant(ToShownQString(tooltip, legacyText_));
        }
        case Qt::ForegroundRole:
            // Done rows are greyed; a Failed row has no foreground of its own and keeps the list's
            // colour.
            return state == RowState::Done ? QVariant(QBrush(kDoneColour)) : QVariant();
        case Qt::BackgroundRole:
            return state == RowState::Failed ? QVariant(QBrush(kFailedBackground)) : QVariant();
        case Qt::DecorationRole:
            if (state != RowState::Failed || index.column() != kTickColumn) return {};
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case Qt::FontRole:
            if (state != RowState::Failed) return {};
            {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
        default:
            return {};
    }
}

// Only the user's click on a row's check box comes through here.
bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only a check-state change in the tick column is accepted; any other edit is refused.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != kTickColumn) {
        return false;
    }
    // Goes through SetTick, so a user's click emits the same notification as a program write.
    SetTick(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the tick column lets the user tick; other cells can be selected but not edited.
    if (index.column() == kTickColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !ValidColumn(section)) return {};
    if (role == Qt::DisplayRole) {
        return QString::fromUtf8(columns_[static_cast<std::size_t>(section)].header);
    }
    // Headers are left aligned and vertically centred.
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

}  // namespace murvane
