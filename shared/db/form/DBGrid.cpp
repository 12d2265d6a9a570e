/*
 * Shows a table or a query result in a Qt grid, one source at a time. In table mode the row count
 * is known at once, each row is read when first asked for, and edits are posted straight back. In
 * query mode rows are only appended, in batches, as the view asks for more, and cells are
 * read-only. The grid follows the model's signals to set column widths, and moves the table's
 * cursor along with the selected row. Column settings are kept by position and outlast a change of
 * source.
 */
#include "shared/db/form/DBGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "shared/gui/QtText.h"

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDBGridModel::SetTable(fb::Table* table) {
    beginResetModel();
    table_ = table;
    query_ = nullptr;
    // With no query there is nothing to fetch; table rows are all announced below, unread.
    queryDone_ = true;
    rows_.clear();
    read_.clear();
    if (table_) {
        const int n = table_->RecordCount();
        rows_.resize(n);
        read_.assign(n, false);
    }
    endResetModel();
    emit ColumnsChanged();
}

void TDBGridModel::SetQuery(fb::Statement* query) {
    beginResetModel();
    table_ = nullptr;
    query_ = query;
    // A null or closed query counts as finished, so fetchMore never touches it.
    queryDone_ = !query || !query->IsOpen();
    rows_.clear();
    read_.clear();
    endResetModel();
    emit ColumnsChanged();
}

void TDBGridModel::Refresh() {
    if (table_) {
        std::string err;
        if (table_->Active() && !table_->Refresh(err)) Fail(err);
        SetTable(table_);
    } else {
        SetQuery(query_);
    }
}

void TDBGridModel::SetColumn(int column, const std::string& caption, int width, bool hidden) {
    if (column < 0) return;
    // Columns may be set in any order: setting column 3 first also creates entries for 0 to 2,
    // which without a caption show the field's name.
    if (column >= static_cast<int>(settings_.size())) settings_.resize(column + 1);
    settings_[column] = {caption, width, hidden};
    emit headerDataChanged(Qt::Horizontal, column, column);
    emit ColumnsChanged();
}

// Returns 0 for a hidden column and -1 where no width is set, which ApplyColumns turns into the
// header's default.
int TDBGridModel::ColumnWidth(int column) const {
    if (column < 0 || column >= static_cast<int>(settings_.size())) return -1;
    const Setting& s = settings_[column];
    if (s.hidden) return 0;
    return s.width > 0 ? s.width : -1;
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(rows_.size());
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (table_) return table_->FieldCount();
    if (query_) return query_->FieldCount();
    return 0;
}

void TDBGridModel::Fail(const std::string& message) const { error_ = message; }

// A failed read leaves the row marked unread, so the next request tries again. The pointer is
// valid only until rows_ is rebuilt or grows, so callers must not keep it.
const std::vector<fb::Value>* TDBGridModel::Row(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    if (table_ && !read_[row]) {
        std::string err;
        if (!table_->ReadRow(row, rows_[row], err)) {
            Fail(err);
            return nullptr;
        }
        read_[row] = true;
    }
    return &rows_[row];
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    const std::vector<fb::Value>* row = Row(index.row());
    if (!row || index.column() >= static_cast<int>(row->size())) return QVariant();
    const fb::Value& v = (*row)[index.column()];
    // A null is a blank cell when shown, but an editor receives an empty string.
    if (v.null) return role == Qt::EditRole ? QVariant(QString()) : QVariant();
    const fb::Column& c = table_ ? table_->Field(index.column()) : query_->Field(index.column());
    // The placeholder never gets written back through an editor, because flags leaves blob columns
    // not editable.
    if (c.dataType == fb::kTypeBlob) return QStringLiteral("(BLOB)");
    return ToQt(v.text);
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    if (section < static_cast<int>(settings_.size()) && !settings_[section].caption.empty())
        return ToQt(settings_[section].caption);
    if (table_) return ToQt(table_->Field(section).name);
    if (query_) return ToQt(query_->Field(section).name);
    return QVariant();
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (table_ && index.isValid() && table_->Field(index.column()).dataType != fb::kTypeBlob) f |= Qt::ItemIsEditable;
    return f;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!table_ || !index.isValid() || role != Qt::EditRole) return false;
    std::string text, err;
    if (!FromQtStrict(value.toString(), text)) {
        err = "Shift_JIS にない文字は書けません";
    } else if (table_->MoveTo(index.row(), err) && table_->Edit(err) && table_->SetText(index.column(), text, err) &&
               table_->Post(err)) {
        if (index.column() == 0) {
            SetTable(table_);  // a new key may move the row
        } else {
            // Only this row's cached values are dropped; the whole row is announced as changed,
            // and the next Row call reads it from the table again.
            read_[index.row()] = false;
            emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
        }
        return true;
    }
    // Reached by a failed conversion as well as by a failed move, edit or post, so no half-made
    // edit stays pending.
    table_->Cancel();
    Fail(err);
    emit Failed(ToQt(err));
    return false;
}

bool TDBGridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && query_ && !queryDone_;
}

void TDBGridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::vector<std::vector<fb::Value>> batch;
    std::string err;
    // A result of 600 rows arrives as 256, 256 and 88.
    while (batch.size() < 256) {
        const fb::Statement::Fetched f = query_->Fetch(err);
        if (f == fb::Statement::Fetched::Row) {
            batch.push_back(query_->Row());
            continue;
        }
        // Set after an error too, so a failed query is not fetched again; rows read before the
        // error are still shown.
        queryDone_ = true;
        if (f == fb::Statement::Fetched::Error) {
            Fail(err);
            emit Failed(ToQt(err));
        }
        break;
    }
    // A result of exactly 256 rows ends with an empty batch, and beginInsertRows must not be given
    // a last row before the first.
    if (batch.empty()) return;
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.size()) - 1);
    for (auto& r : batch) rows_.push_back(std::move(r));
    endInsertRows();
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDBGrid::SetModel(TDBGridModel* model) {
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    if (!model) return;
    connect(model, &TDBGridModel::ColumnsChanged, this, &TDBGrid::ApplyColumns);
    connect(model, &QAbstractItemModel::modelReset, this, &TDBGrid::ApplyColumns);
    // Connected after setModel, because that call gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        fb::Table* t = model_ ? model_->Table() : nullptr;
        std::string err;
        // Skips the move when the table already stands on the row.
        if (t && cur.isValid() && t->RecNo() != cur.row()) t->MoveTo(cur.row(), err);
    });
    ApplyColumns();
}

void TDBGrid::ApplyColumns() {
    if (!model_) return;
    QHeaderView* h = horizontalHeader();
    // Without this, a small width such as 5 would be raised to the header's own minimum.
    h->setMinimumSectionSize(0);
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int w = model_->ColumnWidth(c);
        if (w >= 0) setColumnWidth(c, w);
        else setColumnWidth(c, h->defaultSectionSize());
    }
}
