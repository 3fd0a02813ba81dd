// The rows of one report list: cell texts kept as the bytes they were given, one tick per row.
// The view asks only for what it paints, so a list of many thousand rows stays light.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <span>
#include <vector>

#include "platform/legacy_text.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/report_rows.h"

namespace murvane {

class ReportListModel : public QAbstractTableModel {
  public:
    ReportListModel(std::span<const ColumnSpec> columns, QObject* parent);

    void Clear();
    int Rows() const { return rows_.Count(); }
    int AppendRow();  // returns the new row's index
    // A cell or tick of a row that does not exist reads empty (0) and ignores writes.
    Text Cell(int row, int column) const;
    void SetCell(int row, int column, const Text& text);
    int Tick(int row) const;
    void SetTick(int row, int ticked);
    RowState State(int row) const;
    void SetState(int row, RowState state);
    Text Tooltip(int row) const;
    void SetTooltip(int row, const Text& text);
    // Shows cells that are not UTF-8 converted by `legacyText`, which must outlive the model.
    void ShowLegacyTextWith(LegacyTextConverter& legacyText) { legacyText_ = &legacyText; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    static constexpr int kTickColumn = 0;
    static constexpr QColor kDoneColour{128, 128, 128};
    static constexpr QColor kFailedBackground{255, 236, 179};

    bool Exists(int row) const { return rows_.Exists(row); }
    bool ValidColumn(int column) const { return column >= 0 && column < Columns(); }
    int Columns() const { return static_cast<int>(columns_.size()); }
    void RowChanged(int row, const QList<int>& roles);
    std::span<const ColumnSpec> columns_;
    ReportRows rows_;
    LegacyTextConverter* legacyText_ = nullptr;
};

}  // namespace murvane
