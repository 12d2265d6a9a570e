#pragma once
// The data-aware grid of the record client and the data manager: a table
// model over a table cursor (rows read by key as the grid shows them;
// edits posted through the cursor) or over an open query (rows fetched as
// the grid scrolls; read-only), and a table view that keeps the columns'
// captions and widths, a hidden column being 0 wide.
#include <QAbstractTableModel>
#include <QTableView>
#include <string>
#include <vector>

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTable.h"

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);

    // The source: a table cursor, or a query that has been executed (its
    // rows are fetched from where it stands). nullptr: no rows. The column
    // settings are kept.
    void SetTable(fb::Table* table);
    void SetQuery(fb::Statement* query);
    fb::Table* Table() const { return table_; }
    // Reads the source again (after it changed outside the grid).
    void Refresh();

    // Column settings: the caption (CP932; empty shows the field name), the
    // width in pixels (0 keeps the view's default) and hiding (0 wide).
    void SetColumn(int column, const std::string& caption, int width, bool hidden);
    // The width the view gives the column: 0 when hidden, -1 for the default.
    int ColumnWidth(int column) const;
    // The message of the last failed read or edit.
    const std::string& LastError() const { return error_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits the row through the table cursor (Edit, the field from text,
    // Post); on failure the edit is cancelled, Failed is emitted and the row
    // stays as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void Failed(const QString& message);
    void ColumnsChanged();

private:
    struct Setting {
        std::string caption;
        int width = 0;
        bool hidden = false;
    };
    const std::vector<fb::Value>* Row(int row) const;
    void Fail(const std::string& message) const;

    fb::Table* table_ = nullptr;
    fb::Statement* query_ = nullptr;
    bool queryDone_ = true;
    std::vector<Setting> settings_;
    mutable std::vector<std::vector<fb::Value>> rows_;  // query: fetched rows; table: read rows
    mutable std::vector<bool> read_;                    // table: which rows are read
    mutable std::string error_;
};

class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    // Shows the model; the current row of a table model is the cursor's row.
    void SetModel(TDBGridModel* model);
    TDBGridModel* Model() const { return model_; }
    // Applies the model's column captions and widths.
    void ApplyColumns();

private:
    TDBGridModel* model_ = nullptr;
};
